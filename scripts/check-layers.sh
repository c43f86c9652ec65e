#!/usr/bin/env bash
# Fails when a folder includes one of ours that it may not: the core reads from
# the bottom up (docs/architecture.md), and a PLC driver includes nothing of the
# editor but the driver contract.
set -uo pipefail
cd "$(dirname "$0")/.."

# Folder: the folders of ours its files may include (itself always).
declare -A allowed=(
    [drivers/api]=""
    [base]=""
    [zip]="base drivers/api"
    [platform]="base drivers/api zip"
    [project]="base drivers/api zip platform messages tags"
    [messages]="base drivers/api zip platform project tags"
    [tags]="base drivers/api zip platform project messages"
    [app]="base drivers/api zip platform project messages tags"
    [comm]="base drivers/api zip platform project messages tags app"
    [print]="base drivers/api zip platform project messages tags app"
)
ours="drivers/api base zip platform project messages tags app comm print ui tools tests bench fuzz"

folder_of() {  # the folder of ours an include names, or nothing
    local include="$1" folder
    for folder in $ours; do
        [[ "$include" == "$folder/"* ]] && { echo "$folder"; return; }
    done
    [[ "$include" == drivers/* ]] && echo drivers
}

# check FOLDER ALLOWED...: every #include "x/..." in FOLDER names FOLDER or an allowed one.
check() {
    local folder="$1" bad=0 file line include target
    shift
    while IFS=: read -r file line include; do
        include="${include#*\"}"
        include="${include%%\"*}"
        target=$(folder_of "$include")
        [ -z "$target" ] || [ "$target" = "$folder" ] && continue
        [[ " $* " == *" $target "* ]] && continue
        echo "$file:$line: $folder may not include $include" >&2
        bad=1
    done < <(grep -rnE --include='*.h' --include='*.cpp' '^#include "[^"]+/' "$folder")
    return "$bad"
}

status=0
for folder in "${!allowed[@]}"; do
    # shellcheck disable=SC2086
    check "$folder" ${allowed[$folder]} || status=1
done
for driver in drivers/*/; do
    driver="${driver%/}"
    [ "$driver" = drivers/api ] && continue
    # A driver's own folder, its siblings' shared code and the contract; never the editor.
    check "$driver" drivers drivers/api || status=1
done
# The core and the page painter open no window: no Qt Widgets, no print dialogs.
widget_includes='^#include <(QtWidgets/|QtPrintSupport/|Q(Application|Widget|Dialog|MessageBox|MainWindow|Printer|PrintDialog|PrintPreviewDialog)>)'
if grep -rnE --include='*.h' --include='*.cpp' "$widget_includes" base app project messages tags comm platform zip print drivers/api >&2; then
    echo "the core and print/ may not use Qt Widgets or Qt Print Support" >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "layers: every include reads top to bottom"
exit "$status"
