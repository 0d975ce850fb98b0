#!/usr/bin/env bash
# Builds the Debian package of the build folder BUILD with cpack, checks its control fields and contents, unpacks
# it, runs lintian on it and orbedit-cli from it on the sample database. Usage: package-test.sh BUILD
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# gzip rather than the release's xz: the same package, made in a fraction of the time.
(cd "$build" && cpack -G DEB -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log") ||
    { cat "$work/cpack.log" >&2; exit 1; }
deb=$(compgen -G "$work/out/orbedit_*.deb" | head -1)
[ -n "$deb" ] || { echo "FAIL: cpack made no orbedit_*.deb" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = orbedit ] || fail "Package is $(field Package)"
depends=$(field Depends)
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6serialport6 zlib1g libc6 \
    qt6-qpa-plugins; do
    [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for f in ./usr/bin/orbedit ./usr/bin/orbedit-cli ./usr/bin/orbedit-stb-sim ./usr/share/orbedit/sample.zcn \
    ./usr/share/man/man1/orbedit-cli.1.gz ./usr/share/doc/orbedit/copyright ./usr/share/doc/orbedit/changelog.gz; do
    grep -qxF "$f" "$work/contents" || fail "the package lacks $f"
done
grep -q '^\./usr/share/applications/.*\.desktop$' "$work/contents" || fail "the package has no desktop entry"

# Debian's package checker finds no error (the README's package is built the same way, checked the same way).
if ! lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1; then
    cat "$work/lintian.txt" >&2
    fail "lintian reports errors"
fi

dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/orbedit-cli" info "$work/root/usr/share/orbedit/sample.zcn" >"$work/info.txt" ||
    fail "orbedit-cli info from the package"
grep -q . "$work/info.txt" || fail "orbedit-cli info printed nothing"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "package $(basename "$deb"): all checks passed"
