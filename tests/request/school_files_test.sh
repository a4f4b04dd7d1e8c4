#!/usr/bin/env bash
# The school zip's qmxreg.ini and LEGGIMI.txt as school_files makes them from the maker's settings: a
# file the program would refuse stops it with the reader's own message, and nothing is made.
#   school_files_test.sh SCHOOL_FILES LEGGIMI_TEMPLATE SCRATCH
set -euo pipefail
tool=$1 template=$2 scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch/out"
status=0
fail() { echo "FAIL: $*"; status=1; }

printf '%s\n' '[request]' 'passphrase="Pa55-w'$'\xc3\xa8''!"' 'order_mail=segreteria@maker.example' \
    'tech_mail=assistenza@maker.example' '[ftp]' 'host=ftp.maker.example' 'login=l' 'password=p' >"$scratch/maker.ini"
"$tool" "$scratch/maker.ini" "$template" "$scratch/out" || fail "a valid settings file was refused"
ini=$scratch/out/qmxreg.ini readme=$scratch/out/LEGGIMI.txt
[ "$(tr -d '\r' <"$ini")" = "$(cat "$scratch/maker.ini")" ] || fail "qmxreg.ini is not the maker's file"
for file in "$ini" "$readme"; do
    [ "$(grep -c $'\r$' "$file")" = "$(wc -l <"$file")" ] || fail "$file has lines without a Windows line break"
done
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "LEGGIMI.txt has no UTF-8 byte-order mark"
grep -q 'segreteria@maker.example' "$readme" || fail "LEGGIMI.txt does not name the maker's order address"
grep -q 'assistenza@maker.example' "$readme" || fail "LEGGIMI.txt does not name the maker's technical address"
! grep -q '@ORDER_MAIL@\|@TECH_MAIL@' "$readme" || fail "LEGGIMI.txt keeps a mark of its template"
italian=$(grep -n 'Estraete TUTTI' "$readme" | cut -d: -f1) english=$(grep -n 'Extract ALL' "$readme" | cut -d: -f1)
[ -n "$italian" ] && [ -n "$english" ] && [ "$italian" -lt "$english" ] || fail "LEGGIMI.txt is not Italian, then English"
grep -q 'QMXReg_Ord2.exe' "$readme" && grep -q 'DatiKVZxQMX.txt' "$readme" || fail "LEGGIMI.txt names neither program nor file"

# Refused: seven characters of passphrase, an order address missing. The reader's message, naming the
# setting and the file, stops it; no value appears in it, and what an earlier run made is gone.
printf '%s\n' '[request]' 'passphrase=Seven77' 'order_mail=o@m.example' 'tech_mail=t@m.example' >"$scratch/short.ini"
printf '%s\n' '[request]' 'passphrase=Eight888' 'tech_mail=t@m.example' >"$scratch/nomail.ini"
for case in "short.ini:request/passphrase" "nomail.ini:request/order_mail"; do
    file=${case%%:*} setting=${case#*:}
    "$tool" "$scratch/maker.ini" "$template" "$scratch/out"
    if "$tool" "$scratch/$file" "$template" "$scratch/out" 2>"$scratch/err"; then
        fail "$file was accepted"
    fi
    grep -q "\"$setting\"" "$scratch/err" && grep -q "$scratch/$file" "$scratch/err" ||
        fail "$file: the message does not name $setting and the file: $(cat "$scratch/err")"
    ! grep -q 'Seven77' "$scratch/err" || fail "$file: the message shows the passphrase"
    [ -z "$(ls "$scratch/out")" ] || fail "$file: files were made"
done
rm -rf "$scratch"
exit $status
