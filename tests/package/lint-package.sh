#!/usr/bin/env bash
# Holds the packages that tools/package built to Debian's and freedesktop.org's checkers: lintian (with
# its pedantic and informational tags, on the binary packages and on the source package), groff on the
# manual pages, desktop-file-validate, appstreamcli and the MIME database. Anything they say fails;
# everything they say is shown.
# Usage: lint-package.sh SOURCE_DIR VERSION APP_ID PACKAGES_DIR
set -euo pipefail
source "$(dirname "$0")/built-packages.sh"

# Runs a checker; what it says, and a failure, count against the packages.
quiet() {
  local said
  said=$("$@" 2>&1) || fail "$* failed"
  [ -z "$said" ] || fail "$*: $said"
}

# -I shows the informational tags as well, which --fail-on info then counts.
for upload in "$debs/kelvane_${version}_$arch.changes" "$debs/source/kelvane_$version.dsc"; do
  echo "== lintian $(basename "$upload")"
  lintian --pedantic -I --fail-on error,warning,info,pedantic "$upload" || fail "lintian found tags in $upload"
done

echo "== groff -ww"
for page in "$(unpacked kelvane)"/usr/share/man/man1/*.gz "$(unpacked kelvane-tools)"/usr/share/man/man1/*.gz; do
  # -k: through preconv, as man does, for the pages that quote the window's Chinese captions
  said=$(zcat "$page" | groff -k -ww -man -Tutf8 -z 2>&1) || fail "groff fails on $(basename "$page")"
  [ -z "$said" ] || fail "$(basename "$page"): $said"
done

window=$(unpacked kelvane)
entry=$window/usr/share/applications/$app_id.desktop
echo "== desktop-file-validate"
quiet desktop-file-validate "$entry"

# The screenshot and home page addresses are not fetched: the test must not depend on the network.
for check in "validate --pedantic --no-net $window/usr/share/metainfo/$app_id.metainfo.xml" \
  "validate-tree --pedantic --no-net $window"; do
  echo "== appstreamcli $check"
  # shellcheck disable=SC2086 # the check's words are meant to be split
  said=$(appstreamcli $check 2>&1) || fail "appstreamcli $check failed"
  echo "$said"
  ! grep -qE '^ *[EWIP]: ' <<< "$said" || fail "appstreamcli $check has something to say"
done

# Song files as a musician keeps them, typed as a desktop types them (by name, and by content where two
# types share a name) in the MIME database that the package's own types join: the desktop entry claims
# the formats the window imports, and not rich text or the plain text of every editor.
echo "== MIME types"
share=$scratch/share
mkdir -p "$share/mime/packages" "$scratch/home" "$scratch/files"
cp /usr/share/mime/packages/freedesktop.org.xml "$window/usr/share/mime/packages/$app_id.xml" "$share/mime/packages/"
XDG_DATA_DIRS=$share quiet update-mime-database "$share/mime"
claimed=" $(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' ') "
while read -r file claim content; do
  # shellcheck disable=SC2059 # the content is a printf format, for its escapes
  printf "$content" > "$scratch/files/$file"
  type=$(XDG_DATA_DIRS=$share XDG_DATA_HOME=$scratch/home gio info -a standard::content-type "$scratch/files/$file" |
    sed -n 's/^ *standard::content-type: //p')
  echo "$file: $type"
  if [ -z "$type" ]; then
    fail "gio gives $file no type"
  elif [[ "$claimed" == *" $type "* ]]; then
    [ "$claim" = claimed ] || fail "the desktop entry claims $file ($type)"
  else
    [ "$claim" = unclaimed ] || fail "the desktop entry does not claim $file ($type)"
  fi
done <<'EOF'
song.mid claimed MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\4\0\377\57\0
song.midi claimed MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\4\0\377\57\0
score.musicxml claimed <?xml version="1.0"?>\n<score-partwise version="4.0"></score-partwise>\n
score.mxl claimed PK\5\6\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0
scale.rtttl claimed Scale:d=8,o=5,b=120:c6,d6,e6\n
scale.rtx claimed Scale:d=8,o=5,b=120:c6,d6,e6\n
letter.rtx unclaimed <richtext>Dear <bold>friend</bold></richtext>\n
two-tigers.txt unclaimed  1, 2, 3, 1,|\n
notes.txt unclaimed shopping: milk, bread\n
EOF

[ "$failures" -eq 0 ]
