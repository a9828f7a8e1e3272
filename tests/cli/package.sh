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
         /usr/share/icons/hicolor/scalable/apps/velisk.svg /usr/share/icons/hicolor/48x48/apps/velisk.png; do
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
echo "ok"
