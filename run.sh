#!/usr/bin/env bash
# The project's one entry point.
#   ./run.sh test                  install what is missing, Debug build with ASan+UBSan, run every test
#   ./run.sh play [--seconds S | --hands N [--visit LIST]] [--scenario NAME] [--bots N] [--out DIR]
#                 [--allin] [--bot-chat N]
#                                  Release build of the client and the server, the client against the
#                                  local server: without --seconds or --hands in a window for a person to
#                                  play with the mouse until it is closed (no window possible: 3 hands
#                                  headless); it watches for S seconds headless, or takes a seat and
#                                  plays N hands through its own buttons,
#                                  taking the visits of LIST (comma separated, or all) from its first
#                                  result on (records after the second); the server plays res/scenarios/NAME.json, whose "play" block
#                                  goes to the visits; --allin plays each res/scenarios/allin_*.json in
#                                  turn against one bot with the allin visit (3 hands unless --hands),
#                                  each into a folder of its own under the output folder;
#                                  with --bot-chat N a bot sends a text, an emoji and a voice clip
#                                  after every N-th hand
#   ./run.sh bench                 Release build, run the benchmarks
#   ./run.sh fuzz [SECONDS [RUNS]] build and run every fuzz target (frame decoder, box unpacking,
#                                  push handling) for SECONDS each (60), or until RUNS inputs ran
#   ./run.sh soak [HANDS]          Release build, the client plays HANDS hands (1000) against the local
#                                  server; fails on a fingerprint mismatch, an own-card finding of the
#                                  self-check or a heap that grows (outside CI: it takes long)
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
JOBS=$(nproc 2>/dev/null || echo 4)

log() { printf '[run.sh] %s\n' "$*"; }

# Installs the Debian packages of tools/packages.txt that are missing (nothing, and no root, if none).
install_packages() {
    local missing=() pkg cmd
    while read -r pkg cmd; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        if [[ -n "${cmd:-}" ]] && command -v "$cmd" >/dev/null 2>&1; then continue; fi
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done < tools/packages.txt
    if ((${#missing[@]} == 0)); then return 0; fi
    log "installing: ${missing[*]}"
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null 2>&1 || { log "need root or sudo to install: ${missing[*]}"; exit 1; }
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Installs the pinned npm packages of every tools/*/package.json (test oracles only), again when a
# package the file names is missing from an earlier install.
install_npm() {
    local f d
    for f in tools/*/package.json; do
        [[ -f "$f" ]] || continue
        d=$(dirname "$f")
        if [[ ! -d "$d/node_modules" ]] || ! (cd "$d" && node -e '
            const deps = Object.keys(require("./package.json").dependencies || {});
            process.exit(deps.every((n) => require("fs").existsSync("node_modules/" + n + "/package.json")) ? 0 : 1);'); then
            log "npm install in $d"
            if [[ -f "$d/package-lock.json" ]]; then (cd "$d" && npm ci --no-audit --no-fund); else (cd "$d" && npm install --no-audit --no-fund); fi
        fi
    done
}

build() { # build DIR TYPE [cmake args...]
    local dir=$1 type=$2; shift 2
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}

cmd_test() {
    install_packages
    install_npm
    build build/test Debug -DTEXAS_SANITIZE=ON
    ln -sf build/test/compile_commands.json compile_commands.json 2>/dev/null || true
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    (cd build/test && ctest --output-on-failure -j "$JOBS" --timeout 300)
}

# The hot update that play serves: the English text table with a changed loading text and the sample
# portraits, laid out like the shipped tree under the update folder, with their manifest md5.txt.
make_play_update() {
    local dir=$1 f rel
    rm -rf "$dir"
    mkdir -p "$dir/res/text" "$dir/res/en/game/head"
    sed 's/"login007": "The game is preparing"/"login007": "The game is preparing (updated)"/' res/text/en.json \
        >"$dir/res/text/en.json"
    cp build/release/res/game/head/avatar_0*.png "$dir/res/en/game/head/"
    (cd "$dir" && find res -type f | sort | while read -r rel; do
        printf '%s|%s|%s\n' "$(md5sum "$rel" | cut -d' ' -f1)" "$rel" "$(stat -c %s "$rel")"
    done) >"$dir/md5.txt"
}

# Stops play when the option $1 has no value after it.
value() {
    (($# >= 2)) || { log "$1 needs a value"; exit 2; }
}

# Starts the local server of the Release build on free loopback ports with the development settings
# and ARGS, its output in DIR (server.out names the ports, server.log), and writes DIR/settings.json,
# the client's settings pointed at it: SERVER_PID, SERVER_PORT and WEB_PORT say where it runs. The
# server is stopped when run.sh ends, however it ends; a server that did not start is said with why.
SERVER_PID=""
stop_server() {
    if [[ -n "$SERVER_PID" ]]; then
        kill "$SERVER_PID" 2>/dev/null || true
        wait "$SERVER_PID" 2>/dev/null || true
        SERVER_PID=""
    fi
}
trap stop_server EXIT
trap 'stop_server; exit 130' INT
trap 'stop_server; exit 143' TERM
start_server() { # start_server DIR [ARGS...]
    local dir=$1 i status
    shift
    # The files exist before the server starts, so that reading them never races its start.
    : >"$dir/server.out"
    : >"$dir/server.log"
    build/release/server/texas-server --port 0 --web-port 0 --settings res/dev-settings.json "$@" \
        >>"$dir/server.out" 2>>"$dir/server.log" &
    SERVER_PID=$! SERVER_PORT="" WEB_PORT=""
    for ((i = 0; i < 300; ++i)); do
        SERVER_PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$dir/server.out")
        WEB_PORT=$(sed -n 's/^web host on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$dir/server.out")
        [[ -n "$SERVER_PORT" && -n "$WEB_PORT" ]] && break
        kill -0 "$SERVER_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -z "$SERVER_PORT" || -z "$WEB_PORT" ]]; then
        if kill -0 "$SERVER_PID" 2>/dev/null; then
            log "texas-server did not name its ports within 30 s"
        else
            status=0
            wait "$SERVER_PID" 2>/dev/null || status=$?
            SERVER_PID=""
            log "texas-server exited with code $status before it listened"
        fi
        grep -v '^INFO' "$dir/server.log" | tail -n 5 | sed 's/^/[run.sh]   /' || true
        log "texas-server did not start; its log: $dir/server.log"
        stop_server
        exit 1
    fi
    sed -e "s/22031/$SERVER_PORT/g" -e "s/:22032/:$WEB_PORT/" res/dev-settings.json >"$dir/settings.json"
}

# The Release build of what play runs: the client, the server, the generated art and sounds (no tests,
# no benchmarks). Its output goes to DIR/build.log, whose end is shown when it fails.
build_play() { # build_play DIR
    local dir=$1
    log "building the client and the server, a few minutes the first time"
    if ! { cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release &&
        cmake --build build/release -j "$JOBS" --target texas texas-server texas_art texas_sounds; } \
        >"$dir/build.log" 2>&1; then
        tail -n 30 "$dir/build.log"
        log "the build failed; its output: $dir/build.log"
        exit 1
    fi
}

# Whether a window can be shown: a display is named and texas can open a window on it (says why not).
window_possible() {
    if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
        WHY_NO_WINDOW="DISPLAY is not set"
        return 1
    fi
    local why
    if ! why=$(build/release/app/texas --check-window 2>/dev/null); then
        WHY_NO_WINDOW=${why#texas: }
        return 1
    fi
    return 0
}

cmd_play() {
    install_packages
    local seconds="" bots=5 out="$ROOT/build/play" hands="" driver=() scenario=() allin=() chat=()
    # The room owner of the startup desk: the desktop account unless another is named.
    local owner
    owner=$(sed -n 's/^ *"account_id": *"\([^"]*\)".*/\1/p' res/dev-settings.json)
    # One line per option; an option with a value shifts it.
    while (($#)); do
        case "$1" in
            --seconds) value "$@"; seconds=$2; shift ;;
            --hands) value "$@"; hands=$2; shift ;;
            --bots) value "$@"; bots=$2; shift ;;
            --out) value "$@"; out=$2; shift ;;
            --visit) value "$@"; driver+=(--visit "$2"); shift ;;
            --scenario) value "$@"; scenario=(--scenario "$ROOT/res/scenarios/$2.json"); shift ;;
            --allin) allin=("$ROOT"/res/scenarios/allin_*.json) ;;
            --owner) value "$@"; owner=$2; shift ;;
            --bot-chat) value "$@"; chat=(--bot-chat "$2"); shift ;;
            *) log "unknown option $1"; exit 2 ;;
        esac
        shift
    done
    if ((${#allin[@]})); then
        # Each all-in scenario in turn against one bot, its hand played by the allin visit, each
        # writing its pictures into a folder of its own, as their hands' pictures share names.
        local file name rc=0
        for file in "${allin[@]}"; do
            name=$(basename "$file" .json)
            log "all-in scenario $name"
            cmd_play --bots 1 --hands "${hands:-3}" --visit allin --scenario "$name" \
                --out "$out/$name" || rc=$?
        done
        return $rc
    fi
    mkdir -p "$out"
    out=$(cd "$out" && pwd)
    build_play "$out"
    # Without a length: a person plays in the window until it is closed, or, where no window can be
    # shown, the client plays 3 hands headless.
    local window=0
    if [[ -z "$seconds" && -z "$hands" ]]; then
        if window_possible; then
            window=1
        else
            log "no window possible ($WHY_NO_WINDOW): the client plays 3 hands headless instead"
            hands=3
        fi
    fi
    # The client checks the visits and the scenario before anything starts (exit 2 and the known
    # visits when one is wrong).
    local check=("${driver[@]}" "${scenario[@]}")
    [[ -n "$hands" ]] && check+=(--play-hands "$hands")
    build/release/app/texas "${check[@]}" --check-options || exit 2
    make_play_update "$out/update"
    # A fresh writable folder: every play starts like a new install, so the update is offered.
    rm -rf "$out/writable"
    mkdir -p "$out/writable"
    # The local server on free loopback ports; its first two lines name them.
    # Playing hands, the server pauses before each deal until the table has drawn the last one, so
    # that a hand run out after an all-in shows each street.
    local pacing=()
    [[ -n "$hands" ]] && pacing=(--street-pause 4)
    # The web root: the bots' voice clip, and the clips the players upload.
    rm -rf "$out/web"
    mkdir -p "$out/web/voice"
    cp build/release/res/voice/bot_hello.amr "$out/web/voice/"
    start_server "$out" --bots "$bots" --update "$out/update" --owner "$owner" --web-root "$out/web" \
        "${pacing[@]}" "${scenario[@]}" "${chat[@]}"
    log "texas-server with $bots bots on 127.0.0.1:$SERVER_PORT (web host :$WEB_PORT)"
    local mode=(--headless) length
    if ((window)); then
        mode=()
        length=()
        log "the table opens in a window: play with the mouse (Escape is the back key); close it to end"
    elif [[ -n "$hands" ]]; then
        log "the client takes a seat and plays $hands hands"
        length=(--play-hands "$hands" "${driver[@]}")
    else
        log "running the client for $seconds s"
        length=(--run-seconds "$seconds")
    fi
    # The client's log goes to client.log; its progress lines are shown as they come.
    local rc=0
    set +e
    TEXAS_WRITABLE_DIR="$out/writable" \
        build/release/app/texas --settings "$out/settings.json" "${mode[@]}" "${length[@]}" "${scenario[@]}" \
        --screenshot-dir "$out" 2>&1 | tee "$out/client.log" | grep --line-buffered '^texas:'
    rc=${PIPESTATUS[0]}
    set -e
    stop_server
    log "client exit code $rc; screenshots in $out; logs: $out/client.log, $out/server.log"
    return "$rc"
}

cmd_bench() {
    install_packages
    build build/release Release
    local b
    for b in build/release/bench/*_bench; do
        [[ -x "$b" ]] || continue
        log "$(basename "$b")"
        "$b"
    done
}

cmd_fuzz() {
    install_packages
    local seconds=${1:-60} runs=()
    [[ -n "${2:-}" ]] && runs=(-runs="$2")
    cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEXAS_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_C_COMPILER=clang-16 >/dev/null
    cmake --build build/fuzz -j "$JOBS" --target fuzzers
    local f out rc=0
    for f in build/fuzz/native/fuzz/*_fuzz build/fuzz/fuzz/*_fuzz; do
        [[ -x "$f" ]] || continue
        log "$(basename "$f") for ${seconds}s${2:+ or $2 runs}"
        out="build/fuzz/$(basename "$f").log"
        "$f" -max_total_time="$seconds" "${runs[@]}" -print_final_stats=1 -artifact_prefix=build/fuzz/ >"$out" 2>&1 || rc=1
        grep -E 'stat::number_of_executed_units|ERROR|SUMMARY' "$out" || true
    done
    return $rc
}

# The soak, outside CI: the client takes a seat and plays N hands against the local server (Release
# build, the stepped clock, no window), then the run is judged from the client's log: no fingerprint
# mismatch, no own-card finding of the self-check, and the heap flat (the memory reports of the last
# tenth of the run at most 10% above those of the tenth half-way, past the caches' warm-up).
cmd_soak() {
    install_packages
    local hands=${1:-1000} out="$ROOT/build/soak" rc=0
    # Only the client and the server: the soak needs nothing else of the Release build.
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/release -j "$JOBS" --target texas texas-server
    rm -rf "$out"
    mkdir -p "$out/writable"
    # The server's waits are short (a bot's think, the pauses, the straddle window, the wait for the
    # ready notices), as the stepped client runs some eight times faster than real time: what is
    # checked stays the same, a hand takes about 5 s instead of 10. A turn lasts 5 s, so that a turn
    # the client leaves open (an action the server refused) ends well within the driver's patience
    # (180 s of the stepped clock, some 22 s of the server's).
    start_server "$out" --bots 5 --think 0.1 --street-pause 0.3 --hand-pause 0.5 --straddle-time 0.3 \
        --ready-limit 3 --turn-time 5
    log "soak: the client plays $hands hands against texas-server on 127.0.0.1:$SERVER_PORT"
    TEXAS_WRITABLE_DIR="$out/writable" build/release/app/texas --settings "$out/settings.json" --headless \
        --fixed-step 0.05 --play-hands "$hands" --run-seconds $((hands * 120 + 120)) >"$out/client.log" 2>&1 || rc=$?
    stop_server
    grep '^texas:' "$out/client.log" || true
    local mismatches own memory
    mismatches=$(sed -n 's/^texas: hands [0-9]*, fingerprint checks [0-9]*, mismatches \([0-9]*\)$/\1/p' "$out/client.log")
    own=$(grep -c '用户本人的手牌' "$out/client.log" || true)
    memory=$(grep -o 'memory in use: [0-9]* KB' "$out/client.log" | awk '{print $4}' | tr '\n' ' ')
    log "fingerprint mismatches: ${mismatches:-none reported}; own-card findings of the self-check: $own"
    log "requests of the client the server refused: $(grep -c 'box out conn=[0-9]* cmd=[^ ]* seq=[1-9][0-9]* ret=[1-9]' "$out/server.log" || true)"
    log "memory in use (KB, every 30 s of the run): $memory"
    if ! awk -v list="$memory" 'BEGIN {
            n = split(list, m, " "); if (n < 10) exit 0
            a = int(n / 10); b = n - a; mid = int(n / 2); early = 0; late = 0
            for (i = mid + 1; i <= mid + a; ++i) early = early > m[i] ? early : m[i]
            for (i = b + 1; i <= n; ++i) late = late > m[i] ? late : m[i]
            exit late > early * 1.1 }'; then
        log "memory grew over the run"
        rc=1
    fi
    [[ "${mismatches:-1}" == 0 && "$own" == 0 ]] || rc=1
    log "soak $( ((rc == 0)) && echo passed || echo failed); logs in $out"
    return $rc
}

verb=${1:-}
shift || true
case "$verb" in
    test) cmd_test "$@" ;;
    play) cmd_play "$@" ;;
    bench) cmd_bench "$@" ;;
    fuzz) cmd_fuzz "$@" ;;
    soak) cmd_soak "$@" ;;
    *) echo "usage: ./run.sh test | play [--seconds S | --hands N [--visit LIST]] [--scenario NAME] [--bots N] [--out DIR] [--allin] [--bot-chat N] | bench | fuzz [SECONDS [RUNS]] | soak [HANDS]"; exit 2 ;;
esac
