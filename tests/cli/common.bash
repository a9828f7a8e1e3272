# The start every command-line test shares (sourced after the test chose its shell options): the
# program under test ($cli, from the first argument) and its folder ($bin), a scratch folder ($tmp,
# removed at exit, also when a test left it read-only) and fail.
cli="$1"
bin="$(cd "$(dirname "$cli")" && pwd)"
tmp="$(mktemp -d)"
trap 'chmod -R u+w "$tmp" 2> /dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The script inserts a block only when the CAD program's block file (.dwg) is there. A program folder
# with stand-ins for them makes the script insert every block, so the DXF can be held against it.
# Prints the folder.
cad_program_folder() {
  local prog="$tmp/program" lang f
  mkdir -p "$prog/dwg"
  ln -s "$bin/data" "$prog/data"
  cp -r "$bin/config" "$prog/config"
  for lang in ENG CHS; do
    mkdir "$prog/dwg/$lang"
    for f in "$bin/dwg/$lang"/*; do ln -s "$f" "$prog/dwg/$lang/"; done
    for f in "$bin/dwg/$lang"/*.dxf; do
      : > "$prog/dwg/$lang/$(basename "$f" .dxf).dwg"
      : > "$prog/dwg/$lang/$(basename "$f" .dxf).DWG"
    done
  done
  echo "$prog"
}
