# Sourced by scripts/run and scripts/screens: they build one tree, build/run (optimised, with
# debug information, no tests), so the application compiles once for both. The program there
# talks to the development backend on KESTROVE_DEV_PORT (default 8765); kestrove-screens finds
# the port of the backend it starts itself.
run_port=${KESTROVE_DEV_PORT:-8765}
run_build="$root/build/run"

configure_run_tree() {
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-time_macros,include_file_mtime,include_file_ctime}
  cmake -S "$root" -B "$run_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESTROVE_BUILD_TESTS=OFF -DKESTROVE_API_BASE="http://127.0.0.1:${run_port}/api/v1"
}
