#!/usr/bin/env bash
# QMXReg_Ord2.exe as it ships: one program under 3 MB that imports only DLLs Windows itself ships, with its
# icon and version information. check_program.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1 exe=$2
status=0
size=$(stat -c %s "$exe")
if [ "$size" -ge $((3 * 1024 * 1024)) ]; then
    echo "FAIL: $exe has $size bytes, 3 MB or more"
    status=1
fi
system='^(kernel32|msvcrt|user32|gdi32|comctl32|comdlg32|advapi32|ws2_32|shell32|ole32|oleaut32|uxtheme|bcrypt)\.dll$'
dlls=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p')
while IFS= read -r dll; do
    if ! grep -qiE "$system" <<<"$dll"; then
        echo "FAIL: $exe imports $dll, which Windows does not ship"
        status=1
    fi
done <<<"$dlls"
# Resource types in the resource directory: 3 icon, 14 icon group, 16 version, 24 manifest.
resources=$("$objdump" -p "$exe" | sed -n '/^The .rsrc Resource Directory/,/^$/p')
for type in 3 14 16 24; do
    if ! grep -qE "^[0-9a-f]+   Entry: ID: 0x0*$(printf '%x' $type)," <<<"$resources"; then
        echo "FAIL: $exe has no resource of type $type"
        status=1
    fi
done
echo "$exe: $size bytes; imports: $(tr '\n' ' ' <<<"$dlls")"
exit $status
