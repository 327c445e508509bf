#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package installed into this machine: apt-get installs it, both programs run
# from an empty folder as a user who is not root (nobody, with a home of its own in a
# temporary folder), apt-get purge removes it, and then no path the package listed
# (dpkg -L) is left, except the folders other packages own too, while the student's
# files in that user's home are as they were.
#
#   deb_test.sh DEB FIXTURES_DIR
#
# It changes the machine, so it needs root, runs alone (one such test at a time on the
# machine, by a lock), refuses to touch an installed vantoly it did not install, and
# purges the package and removes its folder however it ends. Status 77: skipped.
set -u
deb=$1
fixtures=$2
package=vantoly
user=nobody
[ -f "$deb" ] || { echo "FAIL: no package $deb"; exit 1; }
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
if ! getent passwd "$user" >/dev/null; then
  echo "SKIP: no user $user to run the programs as"
  exit 77
fi
# The lock: the package database folder itself (flock on it leaves no file behind and
# is not the lock dpkg takes).
exec 9</var/lib/dpkg
flock -w 600 9 || { echo "FAIL: another package test held the lock for 10 minutes"; exit 1; }
if dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed; then
  echo "SKIP: $package is installed on this machine already; the test leaves it alone"
  exit 77
fi

work=$(mktemp -d)
chmod 755 "$work"
installed=0
apt_options=(-y -q -o DPkg::Lock::Timeout=300)
cleanup() {
  if [ $installed = 1 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_options[@]}" "$package" >/dev/null 2>&1 ||
      dpkg --purge "$package" >/dev/null 2>&1
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# apt reads the file as its own unprivileged user: a copy in a folder it can read.
cp "$deb" "$work/package.deb"
chmod 644 "$work/package.deb"
installed=1
if ! DEBIAN_FRONTEND=noninteractive apt-get install "${apt_options[@]}" "$work/package.deb" \
  >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "apt-get install"
  exit 1
fi
dpkg -L "$package" | LC_ALL=C sort >"$work/paths"
for f in /usr/bin/vantoly /usr/bin/vantoly-read /usr/share/vantoly/diskette/CAMPUS.TXT \
  /usr/share/vantoly/schema.sql /usr/share/vantoly/schema-postgresql.sql \
  /usr/share/man/man1/vantoly.1.gz /usr/share/man/man1/vantoly-read.1.gz \
  /usr/share/doc/vantoly/copyright; do
  grep -qxF "$f" "$work/paths" || fail "the package does not hold $f"
  [ -f "$f" ] || fail "$f was not installed"
done

# as_user FOLDER COMMAND...: COMMAND as the user, started in FOLDER, with its home.
home=$work/home
mkdir "$home" "$work/empty" "$work/out"
chown "$user" "$home" "$work/empty" "$work/out"
as_user() {
  local folder=$1
  shift
  (cd "$folder" && setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
    env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 "$@")
}

# The program, headless: the key script leaves the instructions and runs out at the
# main menu (status 3); drive A: is the user's own folder, made now.
printf 'Esc\n' >"$work/keys"
chmod 644 "$work/keys"
as_user "$work/empty" vantoly --keys "$work/keys" --screen "$work/out/screen" >/dev/null 2>"$work/err"
status=$?
[ "$status" = 3 ] || { fail "vantoly ended with status $status"; cat "$work/err"; }
grep -q "MAIN MENU" "$work/out/screen" || fail "vantoly did not reach the main menu"
drive_a=$home/.local/share/vantoly/A
[ -f "$drive_a/DISKETTE.MRK" ] || fail "vantoly made no drive A: folder in the user's home"
[ "$(stat -c %U "$drive_a")" = "$user" ] || fail "the drive A: folder is not the user's"
[ -z "$(ls -A "$work/empty")" ] || fail "vantoly wrote into the folder it was started from"

# The reader, on a submission file, reads the installed code tables.
cp "$fixtures/vantoly-read/ovkapp.dat" "$drive_a/ovkapp.dat"
chown "$user" "$drive_a/ovkapp.dat"
as_user "$work/empty" vantoly-read "$drive_a/ovkapp.dat" >"$work/read" 2>&1 ||
  { fail "vantoly-read failed"; cat "$work/read"; }
grep -q '"01"  BELMARA STATE UNIVERSITY' "$work/read" || fail "vantoly-read did not find the installed tables"
as_user "$work/empty" vantoly-read --version | grep -q "^License MIT" || fail "vantoly-read --version"
[ -z "$(ls -A "$work/empty")" ] || fail "vantoly-read wrote into the folder it was started from"
(cd "$home" && find . | LC_ALL=C sort && find . -type f -exec md5sum {} +) >"$work/home.before"

if ! DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_options[@]}" "$package" \
  >"$work/purge.log" 2>&1; then
  cat "$work/purge.log"
  fail "apt-get purge"
  exit 1
fi
installed=0
dpkg-query -W "$package" >/dev/null 2>&1 && fail "dpkg still knows $package after the purge"
# Every file gone; a folder left only when another package owns it too.
while IFS= read -r path; do
  [ "$path" = /. ] && continue
  if [ -L "$path" ] || [ -f "$path" ]; then
    fail "left after the purge: $path"
  elif [ -d "$path" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
    fail "left after the purge: the folder $path"
  fi
done <"$work/paths"
(cd "$home" && find . | LC_ALL=C sort && find . -type f -exec md5sum {} +) >"$work/home.after"
cmp -s "$work/home.before" "$work/home.after" ||
  { fail "the purge changed the student's files"; diff "$work/home.before" "$work/home.after"; }

[ $failures = 0 ] && echo "ok: installed, both programs run as $user, purged, nothing left"
exit $((failures > 0))
