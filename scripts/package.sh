#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the release files in dist/ and checks them:
#   vantoly_<version>_<arch>.deb  the Debian package (CPack's DEB generator, from the
#                                 install rules), checked by lintian (no error) and by
#                                 tests/install/deb_test.sh (installed into this
#                                 machine, both programs run as a user who is not root,
#                                 purged, nothing left; needs root, else skipped);
#   vantoly-<version>.tar.gz      the source of the commit checked out (git archive:
#                                 no build files), unpacked into an empty folder where
#                                 the README's commands build it and pass the tests.
#
#   bash scripts/package.sh [--quick] [--build DIR]
#     --quick      leave out the check of the tarball (the whole test suite again)
#     --build DIR  the build folder of the package (default build-deb); scripts/test.sh
#                  gives the one of scripts/install_check.sh, which is configured the
#                  same way, so that nothing is compiled twice
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
quick=0
build=build-deb
while [ $# -gt 0 ]; do
  case $1 in
    --quick) quick=1 ;;
    --build)
      [ $# -ge 2 ] || { echo "package: --build needs a folder" >&2; exit 2; }
      build=$2
      shift
      ;;
    *)
      echo "usage: bash scripts/package.sh [--quick] [--build DIR]" >&2
      exit 2
      ;;
  esac
  shift
done
fail() { echo "package: FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-shlibdeps lintian; do
  command -v $tool >/dev/null 2>&1 || fail "$tool is not installed (bash scripts/setup.sh --tests installs it)"
done
jobs=$(nproc 2>/dev/null || echo 2)
dist=$root/dist
mkdir -p "$dist"

# The package: the programs built as a distribution builds them (no tests), installed
# under /usr.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DVANTOLY_DEB=ON >/dev/null
cmake --build "$build" -j "$jobs"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
arch=$(dpkg --print-architecture)
deb=$dist/vantoly_${version}_${arch}.deb
rm -rf "$build/cpack"
(cd "$build" && cpack -G DEB -B "$PWD/cpack" >cpack.log 2>&1) || { cat "$build/cpack.log"; fail "cpack"; }
mv "$build/cpack/vantoly_${version}_${arch}.deb" "$deb" || fail "cpack made no vantoly_${version}_${arch}.deb"
echo "package: $deb"
dpkg-deb --field "$deb" Depends
# Errors fail; warnings are shown.
status=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$build/lintian.log" 2>&1 || status=$?
grep -v "running with root privileges" "$build/lintian.log" || true
[ $status = 0 ] || fail "lintian reports an error on $deb"
echo "package: lintian reports no error"
status=0
bash tests/install/deb_test.sh "$deb" "$root/tests/fixtures" || status=$?
case $status in
  0) ;;
  77) echo "package: the installation test was skipped (see above)" ;;
  *) fail "the installation test of $deb" ;;
esac

# The tarball: the committed tree only.
tarball=$dist/vantoly-$version.tar.gz
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "package: not a git checkout: no tarball"
  exit 0
fi
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "package: note: the tarball holds the last commit, not the changes not committed"
git archive --format=tar --prefix="vantoly-$version/" HEAD | gzip -9n >"$tarball"
echo "package: $tarball ($(git rev-parse --short HEAD))"
[ $quick = 1 ] && exit 0

# From an empty folder with the README's two commands: the run command builds both
# programs (the program asked for its version only, as it needs no terminal for it),
# the test command passes.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# An ordinary folder, as the README's reader unpacks it into: some tests run the built
# programs as another user, who must be able to reach them.
chmod 755 "$work"
tar -xzf "$tarball" -C "$work"
src=$work/vantoly-$version
[ ! -e "$src/.git" ] || fail "the tarball holds .git"
(cd "$src" && bash scripts/setup.sh && bash scripts/run.sh --version) >"$work/run.log" 2>&1 ||
  { tail -30 "$work/run.log"; fail "the run command from the tarball"; }
grep -q "^vantoly (VANTOLY)" "$work/run.log" || { tail "$work/run.log"; fail "the run command did not start the program"; }
"$src/build/tools/vantoly-read/vantoly-read" --version >/dev/null ||
  fail "the run command did not build vantoly-read"
(cd "$src" && bash scripts/setup.sh && bash scripts/test.sh) >"$work/test.log" 2>&1 ||
  { tail -40 "$work/test.log"; fail "the test command from the tarball"; }
grep -E "tests passed|tests failed" "$work/test.log" | sed 's/^/package: tarball: /'
echo "package: the tarball builds and passes the tests from an empty folder"
