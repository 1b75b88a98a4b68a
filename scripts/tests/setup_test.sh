#!/usr/bin/env bash
# scripts/setup for a user who is not root and has no sudo, on a machine where the package query answers given
# packages missing: building needs only the build's packages, the tests name what they need, and the speed-ups
# are named once without stopping anything, also by scripts/test, which runs setup and then the build.
set -euo pipefail
setup="$(cd "$(dirname "$0")/.." && pwd)/setup"
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
missing_list="$stubs/missing"
cat >"$stubs/dpkg-query" <<'STUB'
#!/bin/sh
# dpkg-query -W -f=... <package>: installed unless listed in the missing file.
for last; do :; done
grep -qx "$last" "$MISSING_LIST" && exit 1
printf 'install ok installed'
STUB
printf '#!/bin/sh\necho 1000\n' >"$stubs/id"
printf '#!/bin/sh\necho "apt-get must not run" >&2\nexit 9\n' >"$stubs/apt-get"
chmod +x "$stubs"/*
# A PATH without sudo: the stubs and the few tools the script uses.
tools="$stubs/tools"
mkdir "$tools"
for t in bash grep cat; do ln -s "$(command -v $t)" "$tools/$t"; done
run() { MISSING_LIST="$missing_list" PATH="$stubs:$tools" "$setup" "$@"; }
failures=0
check() {  # check <description> <expected status> <expected standard error> <use>
    local status=0 errors
    errors=$(run "$4" 2>&1 >/dev/null) || status=$?
    if [ "$status" != "$2" ] || [ "$errors" != "$3" ]; then
        echo "FAILED: $1: status $status, standard error: $errors" >&2
        failures=$((failures + 1))
    fi
}
printf '%s\n' gnumeric xvfb ccache mold >"$missing_list"
check "build without test tools and speed-ups" 0 \
    "scripts/setup: not installed, the build goes on without them: ccache mold" build
check "tests name what they need" 1 \
    "scripts/setup: packages are missing and installing them needs root, but this user is not root and has no sudo: run scripts/setup test as root, or have an administrator run 'apt-get install xvfb gnumeric'" test
printf '%s\n' qt6-base-dev >"$missing_list"
check "build without Qt" 1 \
    "scripts/setup: packages are missing and installing them needs root, but this user is not root and has no sudo: run scripts/setup build as root, or have an administrator run 'apt-get install qt6-base-dev'" build
: >"$missing_list"
check "all present" 0 "" test

# scripts/test runs setup for the tests, then the build, which would run setup again: the line is said once.
# A copy of the scripts with setup, cmake and ctest stubbed.
checkout="$stubs/checkout"
mkdir -p "$checkout/scripts" "$checkout/build" "$stubs/bin"
cp "$(dirname "$setup")/test" "$(dirname "$setup")/build" "$checkout/scripts/"
printf '#!/bin/sh\necho "scripts/setup: not installed, the build goes on without them: ccache" >&2\n' \
    >"$checkout/scripts/setup"
printf '#!/bin/sh\nexit 0\n' >"$stubs/bin/cmake"
printf '#!/bin/sh\necho "100%% tests passed, 0 tests failed out of 1"\n' >"$stubs/bin/ctest"
chmod +x "$checkout/scripts/setup" "$stubs/bin"/*
status=0
errors=$(PATH="$stubs/bin:$PATH" "$checkout/scripts/test" 2>&1 >/dev/null) || status=$?
if [ "$status" != 0 ] || [ "$(grep -c "not installed" <<<"$errors")" != 1 ]; then
    echo "FAILED: scripts/test says setup's line once: status $status, standard error: $errors" >&2
    failures=$((failures + 1))
fi
echo "$((5 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
