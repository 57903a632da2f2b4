#!/usr/bin/env bash
# Unpacks the package that tools/package built into a scratch root, checks that every file a user
# relies on is there, and runs the unpacked command-line tools and their completion.
# Usage: check-package.sh SOURCE_DIR VERSION APP_ID
set -euo pipefail
source "$(dirname "$0")/unpacked-package.sh"
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The control data: dpkg-shlibdeps found the libraries the programs link.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6multimedia6; do
  [[ ", $depends," == *", $library "* ]] || fail "Depends lacks $library: $depends"
done
# The window loads Qt's Chinese texts at run time, out of sight of dpkg-shlibdeps.
[[ "$(dpkg-deb -f "$deb" Recommends)" == *qt6-translations-l10n* ]] || fail "Recommends lacks qt6-translations-l10n"

usr=$root/usr
for program in kelvane kelvane-encode kelvane-import kelvane-build; do
  [ -x "$usr/bin/$program" ] || fail "no program /usr/bin/$program"
  gzip -t "$usr/share/man/man1/$program.1.gz" 2>/dev/null || fail "no gzipped manual page $program(1)"
done
for command in kelvane-encode kelvane-import kelvane-build; do
  [ -f "$usr/share/bash-completion/completions/$command" ] || fail "no bash completion for $command"
done
for file in "applications/$app_id.desktop" "metainfo/$app_id.metainfo.xml" doc/kelvane/copyright \
  doc/kelvane/changelog.gz icons/hicolor/scalable/apps/kelvane.svg; do
  [ -f "$usr/share/$file" ] || fail "no /usr/share/$file"
done
for size in 16 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/kelvane.png
  [[ "$(file -b "$icon" 2>&1)" == "PNG image data, $size x $size,"* ]] || fail "no $size x $size PNG icon"
done
cmp -s "$source_dir/firmware/Tonbrek.h" "$usr/share/kelvane/Tonbrek.h" || fail "/usr/share/kelvane/Tonbrek.h is not the player"
for file in boards.conf program/main.c program/Makefile; do
  cmp -s "$source_dir/firmware/$file" "$usr/share/kelvane/$file" || fail "/usr/share/kelvane/$file is not installed"
done
for tune in "$source_dir"/examples/*.txt; do
  cmp -s "$tune" "$usr/share/kelvane/examples/$(basename "$tune")" || fail "example $(basename "$tune") not installed"
done

# The unpacked tools run. Two Tigers opens with do re mi do as quarter notes of the middle register:
# pitch = register 2 * 10 + degree, length = exponent 2 of an ordinary note (the player header's format).
encode=$usr/bin/kelvane-encode
[[ "$("$encode" --version)" == *"$version"* ]] || fail "kelvane-encode --version does not print $version"
tigers=$("$encode" --decimal "$usr/share/kelvane/examples/two-tigers.txt") || fail "kelvane-encode fails on an example"
[[ "$tigers" == *"{ 21,2, 22,2, 23,2, 21,2,"* && "$tigers" == *" 0,0 };" ]] ||
  fail "kelvane-encode prints an unexpected array for two-tigers.txt: $tigers"

import=$usr/bin/kelvane-import
[[ "$("$import" --version)" == *"$version"* ]] || fail "kelvane-import --version does not print $version"
# A C major scale of quarter notes at 120 beats a minute: key 0 (C), speed 120, seven notes.
echo 'scale:d=4,o=5,b=120:c,d,e,f,g,a,b' > "$root/scale.rtttl"
if notation=$("$import" "$root/scale.rtttl" 2> "$root/report"); then
  last=$(tail -n 1 "$root/report")
  [[ "$last" =~ ^.*scale\.rtttl:\ play\ with\ Play\(Music_Code,\ 0,\ [123],\ 120\)$ ]] ||
    fail "kelvane-import's last line is '$last'"
  scale=$(echo "$notation" | "$encode" --decimal) || fail "kelvane-encode refuses kelvane-import's notation: $notation"
  pairs=$(grep -o '[0-9]\+,[0-9]\+' <<< "$scale" | wc -l)
  [ "$pairs" -eq 8 ] || fail "the imported scale has $((pairs - 1)) notes, not 7: $scale"
else
  fail "kelvane-import fails on an RTTTL scale: $(cat "$root/report")"
fi

# kelvane-build finds its boards beside its own folder, and refuses a pin the 2051-class chip lacks.
build=$usr/bin/kelvane-build
[[ "$("$build" --version)" == *"$version"* ]] || fail "kelvane-build --version does not print $version"
"$build" --list-boards | grep -q '^2051-12m-p37 ' || fail "kelvane-build does not list its boards"
if "$build" --board 2051-12m-p37 --beeper P2.3 "$usr/share/kelvane/examples/two-tigers.txt" 2> "$root/report"; then
  fail "kelvane-build takes a pin the 89C2051 lacks"
fi
grep -q 'has no pin P2.3' "$root/report" || fail "kelvane-build's refusal is '$(cat "$root/report")'"

# Completion, loaded as bash-completion loads it: option names, values and the --option=value form.
completes() {
  local command=$1 expected=$2
  shift 2
  local got
  got=$(bash -c 'source /usr/share/bash-completion/bash_completion
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    $(complete -p "$1" | sed "s/.*-F \([^ ]*\) .*/\1/")
    echo "${COMPREPLY[*]}"' completion "$usr/share/bash-completion/completions/$command" "$command" "$@")
  [ "$got" = "$expected" ] || fail "completing '$command $*' gives '$got', not '$expected'"
}
completes kelvane-encode "--octave" --oc
completes kelvane-encode "1 2 3" --octave ""
completes kelvane-encode "1 10 11" --key=1
completes kelvane-encode "" --speed ""
completes kelvane-import "--list" --li
completes kelvane-build "--list-boards" --list
completes kelvane-build "1 2" --tone-timer ""

[ "$failures" -eq 0 ]
