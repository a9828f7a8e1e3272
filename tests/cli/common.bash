# The start every command-line test shares (sourced after the test chose its shell options): the
# program under test ($cli, from the first argument) and its folder ($bin), a scratch folder ($tmp,
# removed at exit, also when a test left it read-only) and fail.
cli="$1"
bin="$(cd "$(dirname "$cli")" && pwd)"
tmp="$(mktemp -d)"
trap 'chmod -R u+w "$tmp" 2> /dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
