#!/usr/bin/env bash
# The zip for schools holds the program and the example settings file (with Windows line breaks), and
# nothing else of the build. check_zip.sh CMAKE CPACK CPACK_CONFIG SCRATCH_FOLDER PROGRAM.exe
set -euo pipefail
cmake=$1 cpack=$2 config=$3 scratch=$4 exe=$5
rm -rf "$scratch"
"$cpack" --config "$config" -B "$scratch" >/dev/null
zip=$(find "$scratch" -maxdepth 1 -name '*.zip')
top=$(basename "$zip" .zip)
listed=$("$cmake" -E tar tf "$zip" | sort)
wanted=$(printf '%s\n' "$top/qmxreg.example.ini" "$top/QMXReg_Ord2.exe")
status=0
if [ "$listed" != "$wanted" ]; then
    printf 'FAIL: %s holds\n%s\ninstead of\n%s\n' "$zip" "$listed" "$wanted"
    status=1
fi
mkdir "$scratch/unpacked"
(cd "$scratch/unpacked" && "$cmake" -E tar xf "$zip")
if ! cmp -s "$scratch/unpacked/$top/QMXReg_Ord2.exe" "$exe"; then
    echo "FAIL: the zip's QMXReg_Ord2.exe is not $exe"
    status=1
fi
ini=$scratch/unpacked/$top/qmxreg.example.ini
if [ "$(grep -c $'\r$' "$ini")" != "$(wc -l < "$ini")" ]; then
    echo "FAIL: the example settings file has lines without a Windows line break"
    status=1
fi
rm -rf "$scratch"
exit $status
