#!/usr/bin/env bash
# qmxcrypt.exe under Wine writes exactly the file it is given, whatever the name and the ANSI code page:
# names outside the code page ('Łódź.enc', 'Ā.enc') and a full-width solidus ('sub／x.enc', U+FF0F,
# an ordinary name character) are not best-fitted into look-alikes (Lódz.enc, A.enc, sub/x.enc), which
# stay untouched. Under the Western (1252) and the Polish (1250) code page. A passphrase file with such
# a name is read too.
# Usage: wide_names_test.sh WINDOWS_QMXCRYPT_EXE RUNNER [RUNNER ARGS...]
set -euo pipefail
exe=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

export QMX_PASSPHRASE='wide names'
head -c 1000 /dev/urandom >"$dir/in.bin"
echo "not to be touched" >"$dir/keep"
pass='Łódź pass.txt'
echo "$QMX_PASSPHRASE" >"$dir/$pass"
names=('Łódź.enc' 'sub／x.enc' 'Ā.enc')
lookalikes=('Lódz.enc' 'sub/x.enc' 'A.enc')
for lang in en_US.UTF-8 pl_PL.UTF-8; do
    if ! LANG=$lang locale charmap 2>/dev/null | grep -qx UTF-8; then
        fail "the locale $lang is missing (scripts/install-deps makes it)"
        continue
    fi
    rm -rf "${dir:?}/$lang" && mkdir -p "$dir/$lang/sub"
    for lookalike in "${lookalikes[@]}"; do cp "$dir/keep" "$dir/$lang/$lookalike"; done
    for name in "${names[@]}"; do
        # Names relative to the working folder, as a school types them.
        out=$(cd "$dir/$lang" && LANG=$lang "$@" "$exe" encrypt-file ../in.bin "$name" 2>&1) ||
            fail "$lang: encrypt-file $name: $out"
        [ -s "$dir/$lang/$name" ] || fail "$lang: $name was not written"
        (cd "$dir/$lang" && LANG=$lang "$@" "$exe" decrypt-file "$name" back.bin >/dev/null 2>&1) ||
            fail "$lang: $name does not decrypt"
        cmp -s "$dir/in.bin" "$dir/$lang/back.bin" || fail "$lang: $name does not hold the file encrypted"
    done
    rm -f "$dir/$lang/back.bin"
    out=$(cd "$dir/$lang" && LANG=$lang "$@" "$exe" decrypt-file --passphrase-file "../$pass" "${names[0]}" back.bin 2>&1) ||
        fail "$lang: --passphrase-file $pass: $out"
    cmp -s "$dir/in.bin" "$dir/$lang/back.bin" || fail "$lang: the passphrase in $pass does not decrypt ${names[0]}"
    for lookalike in "${lookalikes[@]}"; do
        cmp -s "$dir/keep" "$dir/$lang/$lookalike" || fail "$lang: $lookalike was overwritten"
    done
    extra=$(cd "$dir/$lang" && find . -type f | sort | tr '\n' ' ')
    [ "$extra" = "$(printf '%s\n' ./back.bin "${names[@]/#/./}" "${lookalikes[@]/#/./}" | sort | tr '\n' ' ')" ] ||
        fail "$lang: the folder holds $extra"
done
exit $status
