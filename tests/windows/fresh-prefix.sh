# Sourced by the tests of the ZIP and the MSI: a scratch folder ($work) with a
# fresh Wine prefix in it, the display and key helpers of the desktop tests,
# and the end of everything started when the test ends.
work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/../desktop/session.sh"
export WINEPREFIX=$work/wineprefix
source "$(dirname "${BASH_SOURCE[0]}")/wine-common.sh"
trap wine_cleanup EXIT
fail() { echo "$1" >&2; exit 1; }
