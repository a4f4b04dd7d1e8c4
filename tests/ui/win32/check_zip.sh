#!/usr/bin/env bash
# The zip for schools holds the program, its settings beside it as qmxreg.ini (the build's settings file,
# with Windows line breaks) and the read-me LEGGIMI.txt, and nothing else of the build.
#   check_zip.sh CMAKE CPACK CPACK_CONFIG SCRATCH_FOLDER PROGRAM.exe SETTINGS
set -euo pipefail
cmake=$1 cpack=$2 config=$3 scratch=$(realpath -m "$4") exe=$5 settings=$6
rm -rf "$scratch"
"$cpack" --config "$config" -B "$scratch" >/dev/null
zip=$(find "$scratch" -maxdepth 1 -name '*.zip')
top=$(basename "$zip" .zip)
listed=$("$cmake" -E tar tf "$zip" | sort)
wanted=$(printf "%s\n" "$top/qmxreg.ini" "$top/LEGGIMI.txt" "$top/QMXReg_Ord2.exe" | sort)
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
ini=$scratch/unpacked/$top/qmxreg.ini
if [ "$(tr -d '\r' <"$ini")" != "$(tr -d '\r' <"$settings")" ]; then
    echo "FAIL: the zip's qmxreg.ini is not $settings"
    status=1
fi
for file in "$ini" "$scratch/unpacked/$top/LEGGIMI.txt"; do
    if [ "$(grep -c $'\r$' "$file")" != "$(wc -l < "$file")" ]; then
        echo "FAIL: $(basename "$file") has lines without a Windows line break"
        status=1
    fi
done
rm -rf "$scratch"
exit $status
