#!/usr/bin/env bash
# Builds every release artifact of the checked-out commit, for every
# platform, into build/release/, with their checksums in
# build/release/SHA256SUMS. Always from a fresh clone of HEAD, so a release
# is of a commit: changes not committed are not in it.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/build-release.sh [--check]
  Builds from a fresh clone of HEAD, under build/release-work/, with the
  tests, examples and benchmarks off, and writes to build/release/:
    the x86-64 and arm64 .debs (python3-zebprops, of all architectures,
    once), the x86-64, aarch64 and win_amd64 wheels, the three Windows
    zips (win64, win32-stdcall, win32-cdecl), the two Excel add-ins
    (zebprops-win64.xll, zebprops-win32.xll, also in the win64 and
    win32-stdcall zips), the spreadsheet extension (.oxt), the Octave
    package, the npm package (.tgz) with the WebAssembly module, the
    calculator page's zip and SHA256SUMS.
  Every artifact's time stamps are \$SOURCE_DATE_EPOCH when it is set, else
  the commit's time.
  --check  then builds everything again from a second clone in another
           folder, at a later time and under another umask, and compares
           the two SHA256SUMS: names every file that differs, or that only
           one build made, and exits 1 if there is any"

check=false
for arg in "$@"; do
    case $arg in
        --check) check=true ;;
        -h|--help) echo "$usage"; exit 0 ;;
        *) echo "build-release.sh: unknown argument '$arg'" >&2; echo "$usage" >&2; exit 2 ;;
    esac
done

source_dir=$PWD
work=$source_dir/build/release-work
out=$source_dir/build/release
commit=$(git rev-parse --verify --quiet HEAD) || {
    echo "build-release.sh: $source_dir is not a git checkout with a commit" >&2
    exit 1
}
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "build-release.sh: the working tree has changes that are not committed; they are" \
         "not in the release, which is built from commit ${commit}" >&2
fi

# Trees built first, so that the default tree's spreadsheet extension finds
# their libraries; the default tree last.
cross_presets=(linux-aarch64 windows windows-x86-stdcall windows-x86-cdecl)
release_options=(-DZEBPROPS_BUILD_TESTS=OFF -DZEBPROPS_BUILD_EXAMPLES=OFF
                 -DZEBPROPS_BUILD_BENCHMARKS=OFF)

# step LOG COMMAND...: runs the command with its output in LOG, shown at
# the end when it fails.
step() {
    local log=$1
    shift
    echo "  $*"
    if ! "$@" >"$log" 2>&1; then
        echo "build-release.sh: failed: $* (in $PWD); the end of its output, $log:" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
}

# has_target PRESET TARGET: whether the preset's build folder has the target.
has_target() {
    local targets
    targets=$(cmake --build --preset "$1" --target help 2>/dev/null) || return 1
    grep -qx "\.\.\. $2" <<<"$targets"
}

# build_release CLONE RELEASE: clones the commit into CLONE, builds every
# artifact there and copies them into RELEASE, with SHA256SUMS.
build_release() {
    local clone=$1 release=$2 logs preset
    rm -rf "$clone" "$release"
    mkdir -p "$(dirname "$clone")" "$release"
    git clone --quiet --no-checkout "$source_dir" "$clone"
    git -C "$clone" checkout --quiet --detach "$commit"
    logs=$clone/logs
    mkdir -p "$logs"
    (
        cd "$clone"
        for preset in "${cross_presets[@]}" default; do
            echo "$preset:"
            step "$logs/$preset-configure.log" cmake --preset "$preset" "${release_options[@]}"
            step "$logs/$preset-build.log" cmake --build --preset "$preset"
        done
        step "$logs/debs.log" cpack --config build/default/CPackConfig.cmake -G DEB -B packages/default
        step "$logs/debs-arm64.log" \
            cpack --config build/linux-aarch64/CPackConfig.cmake -G DEB -B packages/linux-aarch64
        for preset in windows windows-x86-stdcall windows-x86-cdecl; do
            step "$logs/$preset-zip.log" \
                cpack --config "build/$preset/CPackConfig.cmake" -G ZIP -B "packages/$preset"
        done
        for preset in default linux-aarch64 windows; do
            step "$logs/$preset-wheel.log" cmake --build --preset "$preset" --target wheel
        done
        step "$logs/octave.log" cmake --build --preset default --target octave_package
        if ! has_target default oxt; then
            echo "build-release.sh: build/default has no target 'oxt', which builds the" \
                 "spreadsheet extension; this checkout cannot make a whole release" >&2
            exit 1
        fi
        step "$logs/oxt.log" cmake --build --preset default --target oxt
        # Each platform's library in it must be that platform's own build.
        step "$logs/oxt-libraries.log" python3 scripts/check-oxt-libraries.py . \
            build/default/dist/zebprops-*.oxt
        # The WebAssembly module, in the npm package and in the page's zip.
        echo "wasm:"
        step "$logs/wasm-configure.log" cmake --preset wasm "${release_options[@]}"
        step "$logs/wasm-build.log" cmake --build --preset wasm
    )

    # python3-zebprops is built by both Linux trees, and must be one file.
    local python_debs=("$clone"/packages/*/python3-zebprops_*_all.deb)
    if [ ${#python_debs[@]} -ne 2 ] || ! cmp -s "${python_debs[@]}"; then
        echo "build-release.sh: the x86-64 and arm64 builds made different python3-zebprops" \
             "packages: ${python_debs[*]}" >&2
        exit 1
    fi
    cp "$clone"/packages/default/*.deb "$release"/
    cp "$clone"/packages/linux-aarch64/*_arm64.deb "$release"/
    cp "$clone"/packages/windows*/*.zip "$release"/
    cp "$clone"/build/windows/bin/zebprops-win64.xll \
        "$clone"/build/windows-x86-stdcall/bin/zebprops-win32.xll "$release"/
    cp "$clone"/build/{default,linux-aarch64,windows}/dist/*.whl "$release"/
    cp "$clone"/build/default/dist/*.tar.gz "$clone"/build/default/dist/*.oxt "$release"/
    cp "$clone"/build/wasm/dist/*.tgz "$clone"/build/wasm/dist/*.zip "$release"/

    # What a release holds, counted by kind, so no artifact goes missing.
    local kind want found
    for kind in "_amd64.deb 4" "_arm64.deb 4" "_all.deb 1" ".whl 3" ".zip 4" ".xll 2" ".tar.gz 1" \
                ".oxt 1" ".tgz 1"; do
        want=${kind#* }
        found=$(find "$release" -maxdepth 1 -name "*${kind% *}" | wc -l)
        if [ "$found" -ne "$want" ]; then
            echo "build-release.sh: $release holds $found *${kind% *} files, not $want" >&2
            exit 1
        fi
    done
    (cd "$release" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort |
        xargs sha256sum >"$clone/SHA256SUMS")
    mv "$clone/SHA256SUMS" "$release/SHA256SUMS"
}

started=$(date +%s)
echo "Building the release of commit ${commit} in build/release-work/release/"
umask 022
build_release "$work/release/zebprops" "$out"
echo "Checking build/release/ against its SHA256SUMS:"
(cd "$out" && sha256sum -c SHA256SUMS)
echo "build/release/: $(($(wc -l <"$out/SHA256SUMS"))) artifacts and SHA256SUMS," \
     "in $(($(date +%s) - started)) s"

$check || exit 0

# The second build: another clone path, a later time, files created with
# other modes; only the commit is the same.
started=$(date +%s)
echo "Building commit ${commit} again in build/release-work/check/"
umask 002
build_release "$work/check/again/zebprops-release" "$work/check/release"
umask 022
differing=$(LC_ALL=C join -a 1 -a 2 -1 2 -2 2 -o 0,1.1,2.1 -e missing \
    <(LC_ALL=C sort -k 2 "$out/SHA256SUMS") <(LC_ALL=C sort -k 2 "$work/check/release/SHA256SUMS") |
    awk '$2 != $3 {print $1 (($2 == "missing" || $3 == "missing") ? " (made by one build only)" : "")}')
if [ -n "$differing" ]; then
    echo "build-release.sh: these artifacts differ between the two builds" \
         "(build/release/ and build/release-work/check/release/):" >&2
    echo "$differing" | sed 's/^/  /' >&2
    echo "build-release.sh: both are kept; cmp -l, dpkg-deb -c, unzip -Z -v and tar tvf" \
         "show where two copies part" >&2
    exit 1
fi
echo "release check: all $(wc -l <"$out/SHA256SUMS") artifacts are the same bytes in both builds" \
     "(the second took $(($(date +%s) - started)) s)"
