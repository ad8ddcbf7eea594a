#!/usr/bin/env bash
# Packs the build tree under test into a temporary folder with CPack and checks the .deb: its
# file list, its control fields (Depends as dpkg-shlibdeps found it) and the desktop files in it.
#   check-package.sh BUILD_DIR VERSION APP_ID [TOOL]
# TOOL (zemlofont-tool) is given when the build has the command-line program, which the package
# must then hold beside the editor.
set -euo pipefail

build=$1
version=$2
id=$3
tool=${4:-}
programs=(zemlofont ${tool:+"$tool"})

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log" >&2
    echo "FAIL: cpack" >&2
    exit 1
fi

arch=$(dpkg --print-architecture)
deb="$tmp/zemlofont_${version}_${arch}.deb"
if [ ! -f "$deb" ]; then
    echo "FAIL: $deb not made; cpack made:" >&2
    find "$tmp" -maxdepth 1 -name '*.deb' >&2
    exit 1
fi
echo "package: $(basename "$deb")"

# Regular files only, as ./usr/... paths; directories and their modes are dpkg's business.
dpkg-deb -c "$deb" >"$tmp/contents"
awk '$1 ~ /^-/ {print $6}' "$tmp/contents" | sort >"$tmp/files"
{
    printf './usr/bin/%s\n' "${programs[@]}"
    echo "./usr/share/applications/$id.desktop"
    echo "./usr/share/metainfo/$id.metainfo.xml"
    echo "./usr/share/doc/zemlofont/copyright"
    for size in 16 32 48 256; do
        echo "./usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    done
} | sort >"$tmp/expected"
if ! diff -u "$tmp/expected" "$tmp/files" >"$tmp/files.diff"; then
    fail "the package's files are not the expected ones (- missing, + unexpected):"
    cat "$tmp/files.diff" >&2
fi
for program in "${programs[@]}"; do
    grep -Eq "^-rwxr-xr-x root/root .* \./usr/bin/$program\$" "$tmp/contents" ||
        fail "usr/bin/$program is not an executable owned by root: $(grep "usr/bin/$program\$" "$tmp/contents")"
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zemlofont ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project is $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = graphics ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# The summary is the field's first line. Not through `head`: it exits after that line, and with
# pipefail the SIGPIPE dpkg-deb may then get fails the check now and then.
description=$(field Description)
summary=${description%%$'\n'*}
grep -qi 'font editor' <<<"$summary" || fail "Description: '$summary'"

# dpkg-shlibdeps names the library packages the binary links: Qt 6 and the C++ runtime.
depends=$(field Depends)
echo "Depends: $depends"
depends_names=$(sed 's/ *([^)]*)//g; s/ *|[^,]*//g' <<<"$depends" | tr -d ' ' | tr ',' '\n')
for package in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    grep -Fxq "$package" <<<"$depends_names" || fail "Depends does not name $package"
done

# The installed tree, as a desktop sees it.
root="$tmp/root"
dpkg-deb -x "$deb" "$root"
for program in "${programs[@]}"; do
    [ -f "$root/usr/bin/$program" ] || continue
    file -b "$root/usr/bin/$program" | grep -q '^ELF' || fail "usr/bin/$program is not an ELF program"
done
# The command-line companion runs where no Qt is installed.
if [ -n "$tool" ] && [ -f "$root/usr/bin/$tool" ]; then
    qt=$(readelf -d "$root/usr/bin/$tool" | grep -o 'Shared library: \[libQt[^]]*' || true)
    [ -z "$qt" ] || fail "usr/bin/$tool links Qt: ${qt//Shared library: \[/}"
fi
for size in 16 32 48 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$png" ] || continue
    file -b "$png" | grep -q "^PNG image data, $size x $size," ||
        fail "${size}x${size} icon is: $(file -b "$png")"
done
desktop="$root/usr/share/applications/$id.desktop"
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
    grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
    grep -qx "Exec=zemlofont %f" "$desktop" || fail "the desktop entry does not start zemlofont"
fi
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
if [ -f "$metainfo" ]; then
    grep -q "<release version=\"$version\"" "$metainfo" ||
        fail "the metainfo has no release entry for $version"
    # Checks the metainfo, its desktop entry and its icon together, as software centres do.
    appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package checks passed"
