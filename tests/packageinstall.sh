#!/usr/bin/env bash
# Makes the Debian package of a whole build, unpacks it into a scratch root as
# dpkg would install it, and runs the installed programs from there.
# usage: packageinstall.sh BUILD_DIR WORK_DIR
set -euo pipefail
build="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/root" "$work/out"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack could not make the package"
fi
deb=$(find "$work/out" -maxdepth 1 -name '*.deb' | head -n1)
[ -n "$deb" ] || fail "no .deb made"

# dpkg-shlibdeps declared what the programs link.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libzip; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

dpkg-deb -x "$deb" "$work/root"
usr="$work/root/usr"
for file in bin/vellix bin/vellix-editor bin/vellix-sim lib/vellix/QZEther.so lib/vellix/license.rtf share/vellix/vellix-editor.html \
    share/applications/vellix-editor.desktop share/icons/hicolor/scalable/apps/vellix-editor.svg \
    share/icons/hicolor/scalable/mimetypes/application-x-vellix-project.svg share/mime/packages/vellix-editor.xml; do
    [ -e "$usr/$file" ] || fail "$file is not installed"
done
ls "$usr"/lib/vellix/PLC_DLLs/*.so >/dev/null 2>&1 || fail "no PLC driver installed"
ls "$usr"/lib/vellix/PLC_Drivers/* >/dev/null 2>&1 || fail "no marquee-side driver file installed"
[ -d "$usr/lib/vellix/Firmware" ] || fail "no Firmware folder"

version=$("$usr/bin/vellix" --version)
[[ "$version" == "Vellix Editor "* ]] || fail "vellix --version printed: $version"

# The installed tool finds the installed drivers: nothing lies beside it in bin.
drivers=$("$usr/bin/vellix" plc list)
installed=$(find "$usr/lib/vellix/PLC_DLLs" -name '*.so' | wc -l)
[ "$(grep -c '\.so$' <<<"$drivers")" -eq "$installed" ] || fail "vellix plc list did not load the $installed drivers installed: $drivers"

# It prints without a display.
(cd "$work" && "$usr/bin/vellix" project new plant.vlx >/dev/null && "$usr/bin/vellix" project print plant.vlx --pdf plant.pdf)
[ -s "$work/plant.pdf" ] || fail "vellix project print wrote no PDF"

# The MIME type compiles and claims *.vlx.
cp -r "$usr/share/mime" "$work/mime"
update-mime-database "$work/mime" 2>/dev/null || fail "update-mime-database refused the MIME type"
grep -q 'application/x-vellix-project:\*\.vlx' "$work/mime/globs2" || fail "*.vlx is not application/x-vellix-project"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$usr/share/applications/vellix-editor.desktop" || fail "the desktop file is not valid"
fi
echo "installed package runs: $(basename "$deb")"
echo "$version"
echo "$drivers"
