#!/usr/bin/env bash
# Installs the build folder BUILD into a temporary prefix and checks the installed tree as a desktop and a user
# see it. Usage: install-test.sh BUILD APP_ID
set -euo pipefail
build=$1
id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log"

# Every file a desktop and a user look for.
share=$prefix/share
for f in bin/orbedit bin/orbedit-cli bin/orbedit-stb-sim \
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" "share/mime/packages/$id.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" \
    share/man/man1/orbedit.1.gz share/man/man1/orbedit-cli.1.gz share/man/man1/orbedit-stb-sim.1.gz \
    share/bash-completion/completions/orbedit-cli \
    share/orbedit/Lang/English.xml share/orbedit/sample.zcn share/doc/orbedit/copyright; do
    [ -s "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
    # A PNG's width and height: big-endian words at 16 and 20, after the signature and the IHDR chunk's head.
    png=$share/icons/hicolor/${size}x$size/apps/$id.png
    [ "$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')" = "$size $size" ] ||
        fail "$png is not a $size x $size PNG"
done
compgen -G "$share/orbedit/Skins/*.skn" >/dev/null || fail "no skin in share/orbedit/Skins"

# The desktop's validators.
desktop-file-validate "$share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
# The MIME type compiles, and names channel files by extension and by content.
cp -r "$share/mime" "$work/mime"
update-mime-database "$work/mime" || fail "update-mime-database"
grep -q 'application/x-zcn:\*\.zcn' "$work/mime/globs2" || fail "no *.zcn glob for application/x-zcn"
grep -aq 'application/x-zcn' "$work/mime/magic" || fail "no magic for application/x-zcn"

# Manual pages: they render without a warning, and list every command and option of the programs' --help.
export MANWIDTH=1000 LC_ALL=C.UTF-8
run() { QT_QPA_PLATFORM=offscreen "$prefix/bin/$@"; }
for program in orbedit orbedit-cli orbedit-stb-sim; do
    page=$share/man/man1/$program.1.gz
    warnings=$(man --warnings -l "$page" 2>&1 >/dev/null) || fail "man -l $page"
    [ -z "$warnings" ] || fail "man -l $page warns: $warnings"
    man -l "$page" 2>/dev/null >"$work/$program.txt"
    run "$program" --help >"$work/$program.help" || fail "$program --help from the prefix"
    if grep -q '^Exit status:' "$work/$program.help"; then
        grep -q '^EXIT STATUS' "$work/$program.txt" || fail "the manual page of $program has no EXIT STATUS"
    fi
    for option in $(grep -oE -- '(^|[ [(,])--?[a-z][a-z0-9-]*' "$work/$program.help" | grep -oE -- '--?[a-z][a-z0-9-]*' | sort -u); do
        grep -qF -- "$option" "$work/$program.txt" || fail "the manual page of $program lacks $option"
    done
done
# The commands: the first word of each entry of the Commands section.
commands=$(sed -n '/^Commands:/,/^$/p' "$work/orbedit-cli.help" | grep -E '^  [a-z]' | awk '{print $1}' | sort -u)
[ -n "$commands" ] || fail "orbedit-cli --help lists no command"
completion=$share/bash-completion/completions/orbedit-cli
for command in $commands; do
    grep -qE "^ *$command( |$)" "$work/orbedit-cli.txt" || fail "the manual page of orbedit-cli lacks $command"
done

# The completion, as bash runs it: commands, each command's options, option values.
complete_words() { # the words offered for the command line "$@" (the last word being completed)
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _orbedit_cli; printf "%s\n" "${COMPREPLY[@]}"' \
        _ "$completion" "$@" | sort | tr '\n' ' '
}
offered=$(complete_words orbedit-cli "")
for command in $commands; do
    [[ " $offered " == *" $command "* ]] || fail "the completion does not offer $command"
    options=$(sed -n '/^Commands:/,/^$/p' "$work/orbedit-cli.help" | awk -v c="$command" '
        /^  [a-z]/ { on = ($1 == c) } on' | grep -oE -- '(^|[ [(,])--?[a-z][a-z0-9-]*' | grep -oE -- '--?[a-z][a-z0-9-]*' | sort -u)
    offered_options=$(complete_words orbedit-cli "$command" -)
    for option in $options; do
        [[ " $offered_options " == *" $option "* ]] || fail "the completion of $command does not offer $option"
    done
done
[ "$(complete_words orbedit-cli info --model "")" = "1 2 3 " ] || fail "the completion of --model is not 1 2 3"
[ "$(complete_words orbedit-cli cle)" = "clean " ] || fail "the completion of cle is not clean"

# The programs from the prefix.
run orbedit-cli info "$share/orbedit/sample.zcn" >"$work/info.txt" || fail "orbedit-cli info on the sample"
grep -q . "$work/info.txt" || fail "orbedit-cli info printed nothing"

# The editor from the prefix with a fresh home: settings under $XDG_CONFIG_HOME/orbedit, languages and data under
# $XDG_DATA_HOME/orbedit, nothing beside the executable. A settings file an earlier version left beside the
# executable is moved to the configuration folder; a portable copy keeps everything beside itself.
ls "$prefix/bin" >"$work/bin.before"
editor() { # HOME for the run, then the editor's arguments
    local home=$1
    shift
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$work/runtime \
        QT_QPA_PLATFORM=offscreen timeout 120 "$prefix/bin/orbedit" "$@"
}
mkdir -p -m 700 "$work/runtime"
editor "$work/home" --screenshot "$work/shot.png" || fail "the editor from the prefix"
[ -s "$work/shot.png" ] || fail "the editor drew no window"
[ -s "$work/home/config/orbedit/Pexa.ini" ] || fail "no settings in \$XDG_CONFIG_HOME/orbedit"
grep -q 'sample\|Sample' "$work/home/config/orbedit/Pexa.ini" || fail "the settings do not name the opened sample"
[ -s "$work/home/data/orbedit/Lang/English.xml" ] || fail "no English.xml in \$XDG_DATA_HOME/orbedit/Lang"
[ -s "$work/home/data/orbedit/Datas/Sample.zcn" ] || fail "no Sample.zcn in \$XDG_DATA_HOME/orbedit/Datas"
ls "$prefix/bin" | diff "$work/bin.before" - || fail "the editor wrote beside its executable"

printf '[Section]\nSkin=4\n' >"$prefix/bin/Pexa.ini"
editor "$work/home2" --screenshot "$work/shot2.png" || fail "the editor with settings beside it"
grep -q '^Skin=4' "$work/home2/config/orbedit/Pexa.ini" || fail "the settings beside the executable were not moved"
ls "$prefix/bin" | diff "$work/bin.before" - || fail "the settings beside the executable are still there"

touch "$prefix/bin/orbedit.portable"
editor "$work/home3" --screenshot "$work/shot3.png" || fail "the portable editor"
[ -s "$prefix/bin/Pexa.ini" ] && [ -s "$prefix/bin/Lang/English.xml" ] && [ -s "$prefix/bin/Datas/Sample.zcn" ] ||
    fail "the portable editor did not keep its settings and data beside itself"
[ ! -e "$work/home3/config/orbedit/Pexa.ini" ] && [ ! -e "$work/home3/data/orbedit" ] ||
    fail "the portable editor wrote to the user's folders"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "installed tree: all checks passed"
