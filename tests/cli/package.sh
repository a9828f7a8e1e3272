#!/usr/bin/env bash
# package: CPack makes the Debian package with the programs, the program folder, the desktop entry,
# icons and MIME definition under /usr, and declares the libraries and fonts it needs.
set -u
source "$(dirname "$0")/common.bash"
build="$(cd "$(dirname "$cli")/.." && pwd)"

(cd "$build" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp") >"$tmp/cpack.log" 2>&1 \
  || fail "cpack: $(tail -5 "$tmp/cpack.log")"
deb=("$tmp"/velisk_*_*.deb)
[ -f "${deb[0]}" ] || fail "no package: $(ls "$tmp")"

dpkg-deb -c "${deb[0]}" | awk '{print $6}' | sed 's|^\./|/|' >"$tmp/files"
for f in /usr/bin/velisk /usr/bin/velisk-cli /usr/share/velisk/config/App.dll /usr/share/velisk/config/pro.dll \
         /usr/share/velisk/data/Data.db /usr/share/velisk/res/velisk.png /usr/share/velisk/Samples/HotWaterVilla.qvp \
         /usr/share/applications/velisk.desktop /usr/share/mime/packages/velisk.xml \
         /usr/share/icons/hicolor/scalable/apps/velisk.svg /usr/share/icons/hicolor/48x48/apps/velisk.png \
         /usr/share/man/man1/velisk.1.gz /usr/share/man/man1/velisk-cli.1.gz; do
  grep -qx "$f" "$tmp/files" || fail "package lacks $f"
done
! grep -E '/(test_[^/]*|work/.*)$' "$tmp/files" || fail "package holds build-folder files"
dpkg-deb -c "${deb[0]}" | awk '$1 ~ /^-/ && $2 != "root/root" {print}' | grep . && fail "files not owned by root"

depends="$(dpkg-deb -f "${deb[0]}" Depends)"
for p in libqt6widgets6 libqt6gui6 libsqlite3-0 libgsf-1-114 libxlsxwriter fonts-liberation2 fonts-wqy-microhei fonts-dejavu-core; do
  echo "$depends" | grep -q "$p" || fail "Depends lacks $p: $depends"
done
[ "$(dpkg-deb -f "${deb[0]}" Section)" = "science" ] || fail "section"
[ -n "$(dpkg-deb -f "${deb[0]}" Maintainer)" ] || fail "no maintainer"
# The package's version is the one the programs give.
version="$("$cli" --version)"
[ "$(dpkg-deb -f "${deb[0]}" Version)" = "${version#velisk-cli }" ] || fail "package version $(dpkg-deb -f "${deb[0]}" Version), $version"
[ "$(basename "${deb[0]}")" = "velisk_${version#velisk-cli }_$(dpkg --print-architecture).deb" ] || fail "package file $(basename "${deb[0]}")"

# Unpacked as dpkg installs it, `man velisk-cli` finds the page and shows every command.
dpkg-deb -x "${deb[0]}" "$tmp/root"
page="$(MANPATH="$tmp/root/usr/share/man" man -w velisk-cli)" || fail "man finds no page velisk-cli"
[ "$page" = "$tmp/root/usr/share/man/man1/velisk-cli.1.gz" ] || fail "man finds $page"
shown="$(MANPATH="$tmp/root/usr/share/man" MANWIDTH=80 man velisk-cli 2>&1)" || fail "man velisk-cli: $shown"
for word in SYNOPSIS COMMANDS propose check-catalogue "EXIT STATUS"; do
  echo "$shown" | grep -q "$word" || fail "man velisk-cli lacks $word"
done
MANPATH="$tmp/root/usr/share/man" man -w velisk >/dev/null || fail "man finds no page velisk"
echo "ok"
