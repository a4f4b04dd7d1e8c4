#!/usr/bin/env bash
# qmxcrypt on Linux and qmxcrypt.exe under Wine write the same bytes: a file encrypted by one decrypts
# with the other, with every cipher, both ways; both write the same request file for the same lines and
# passphrase and read each other's; both give the same digests.
# Usage: cross_platform_test.sh LINUX_QMXCRYPT WINDOWS_QMXCRYPT_EXE RUNNER [RUNNER ARGS...]
# QMX_CROSS_CIPHERS and QMX_CROSS_HASHES (names, blank-separated) narrow the ciphers and hashes to fewer
# program starts where each start is slow; every one is tried by default.
set -euo pipefail
linux=$1 windows=$2
shift 2
run_windows() { "$@" "$windows" "${args[@]}"; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

export QMX_PASSPHRASE='pass phrase, with "quotes"'
head -c 100003 /dev/urandom >"$dir/plain"
printf ' %%0& ORDINE GRATUITO PER SCUOLE:\r\n %%1& 15/12/2026-13:20:00\r\n %%3& Scuola M\xe9dia - x\r\n' >"$dir/lines"

for cipher in ${QMX_CROSS_CIPHERS:-$("$linux" list | awk '$1 == "cipher" { print $2 }')}; do
    "$linux" encrypt-file --algorithm "$cipher" "$dir/plain" "$dir/l.enc" >/dev/null
    args=(encrypt-file --algorithm "$cipher" "$dir/plain" "$dir/w.enc"); run_windows "$@" >/dev/null
    cmp -s "$dir/l.enc" "$dir/w.enc" || fail "$cipher: the encrypted files differ"
    args=(decrypt-file --algorithm "$cipher" "$dir/l.enc" "$dir/w.dec"); run_windows "$@" >/dev/null
    "$linux" decrypt-file --algorithm "$cipher" "$dir/w.enc" "$dir/l.dec" >/dev/null
    cmp -s "$dir/plain" "$dir/w.dec" || fail "$cipher: Windows does not decrypt the Linux file"
    cmp -s "$dir/plain" "$dir/l.dec" || fail "$cipher: Linux does not decrypt the Windows file"
done

"$linux" encrypt-lines "$dir/lines" "$dir/l.req"
args=(encrypt-lines "$dir/lines" "$dir/w.req"); run_windows "$@"
cmp -s "$dir/l.req" "$dir/w.req" || fail "the request files differ"
args=(read-request "$dir/l.req"); [ "$(run_windows "$@")" = "$("$linux" read-request "$dir/w.req")" ] ||
    fail "the request files do not read back alike"

# A passphrase is UTF-8 text keyed as Windows-1252 on both systems, from a file as from the environment
# (which Wine hands over as wide characters): the same typed passphrase, the same request file.
printf 'Pa\xc3\xa8s-\xe2\x82\xac\n' >"$dir/pass"
"$linux" encrypt-lines --passphrase-file "$dir/pass" "$dir/lines" "$dir/l8.req"
args=(encrypt-lines --passphrase-file "$dir/pass" "$dir/lines" "$dir/w8.req"); run_windows "$@"
cmp -s "$dir/l8.req" "$dir/w8.req" || fail "the request files under a passphrase with \"è€\" differ"
args=(read-request "$dir/l8.req")
[ "$(QMX_PASSPHRASE=$'Pa\xc3\xa8s-\xe2\x82\xac' LC_ALL=C.UTF-8 run_windows "$@")" = "$("$linux" read-request "$dir/l.req")" ] ||
    fail "Windows does not read a request keyed with \"è€\" from QMX_PASSPHRASE"

for hash in ${QMX_CROSS_HASHES:-$("$linux" list | awk '$1 == "hash" { print $2 }')}; do
    args=(hash --algorithm "$hash" "$dir/plain")
    [ "$(run_windows "$@")" = "$("$linux" hash --algorithm "$hash" "$dir/plain")" ] || fail "$hash: the digests differ"
done
echo "same bytes on both systems"
