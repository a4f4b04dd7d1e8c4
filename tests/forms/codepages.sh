#!/usr/bin/env bash
# The form's text tests once more under Wine with the Polish (1250) and the Greek (1253) ANSI code page:
# codepages.sh WINE-X-RUN PREFIX FORMS_TESTS.exe. The locales are made here, in a folder of the run's
# own (no root needed, nothing left behind); Wine takes its code pages from them.
set -euo pipefail
run=$1 prefix=$2 tests=$3
locales=$(mktemp -d)
trap 'rm -rf "$locales"' EXIT
# Wine's own record of its ANSI code page proves that it runs in the locale's.
for pair in pl_PL:1250 el_GR:1253; do
    locale=${pair%:*} acp=${pair#*:}
    localedef -i "$locale" -f UTF-8 "$locales/$locale.UTF-8"
    export LOCPATH=$locales LANG=$locale.UTF-8 LC_ALL=$locale.UTF-8
    shown=$("$run" "$prefix" reg.exe query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP | tr -d '\r')
    if [[ $shown != *"REG_SZ    $acp"* ]]; then
        echo "Wine did not take the code pages of $locale ($shown)" >&2
        exit 1
    fi
    echo "== $locale.UTF-8: ANSI code page $acp"
    "$run" "$prefix" "$tests" --gtest_filter='CodePage.*'
done
