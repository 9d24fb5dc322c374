#!/bin/sh
# Gives a Wine prefix the fonts Veltora's windows and notices are drawn in: Wine's own (Tahoma for
# the notices, MS Sans Serif, Courier). Some distributions' Wine keeps them in a folder of its own
# that a new prefix never gets them from; the notices are then drawn in whatever font the system
# has, which is wider, and the columns of the results in a font that is not of fixed width.
# Run it once per prefix, before or after the first start of veltwin.exe:
#
#   sh wine-fonts.sh            the prefix in WINEPREFIX, else ~/.wine (made when it is missing)
set -eu
prefix=${WINEPREFIX:-$HOME/.wine}
export WINEPREFIX="$prefix"

wine_dir=$(dirname "$(command -v wine || echo /usr/bin/wine)")
fonts_from=
for dir in /usr/share/wine/fonts "$wine_dir/../share/wine/fonts" /usr/lib/wine/fonts \
           /opt/wine-stable/share/wine/fonts /usr/local/share/wine/fonts; do
  if [ -e "$dir/tahoma.ttf" ]; then
    fonts_from=$dir
    break
  fi
done
if [ -z "$fonts_from" ]; then
  echo "wine-fonts.sh: Wine's own fonts (tahoma.ttf and the others) were not found;" >&2
  echo "install them with your Wine (on Debian and Ubuntu: the package fonts-wine)." >&2
  exit 1
fi

if [ ! -e "$prefix/system.reg" ]; then
  echo "Making the Wine prefix $prefix"
  wine wineboot -i >/dev/null 2>&1 || true
fi
fonts_to=$prefix/drive_c/windows/Fonts
mkdir -p "$fonts_to"
copied=0
for f in "$fonts_from"/*; do
  name=$(basename "$f")
  if [ ! -e "$fonts_to/$name" ]; then
    cp "$f" "$fonts_to/$name"
    copied=$((copied + 1))
  fi
done
if [ "$copied" -gt 0 ]; then
  # Registers the fonts just copied, as Wine does for those it installs itself.
  wine wineboot -u >/dev/null 2>&1 || true
  wineserver -w
fi
echo "The prefix $prefix has Wine's fonts ($copied copied from $fonts_from)."
