#!/usr/bin/env bash
# Soak: the autoplay plays a shipped level list headless on the sanitizer (dev) build, once
# per seed, and reports the levels played, won, lost, stalled and cut off, and any sanitizer
# output. A stall is a level that neither ends nor takes a chain for a minute of game time.
# With --run each (the default) every level is started on its own; with --run row the bot
# plays the levels in a row, going on from a won level through the end board's Next and the
# next level's first board as a player does; a coin total after an end board other than the one
# it showed, a Next the bot could not press and a Next that led to no next level count as faults
# (the check runs on every level the row goes on from).
#
#   tools/soak.sh [--levels N|all] [--first N] [--seeds "1 2 3"] [--mode normal|challenge]
#                 [--run each|row] [--jobs J] [--host PATH] [--keep DIR]
#
# Exit status: 0 when every level ran clean; 1 on a stall, a level that did not start, an error
# line, a sanitizer report, a lost coin, a Next not pressed or leading nowhere, or a host that
# did not finish; 2 on bad arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

levels=all
first=0
seeds="1 2 3"
jobs=""
host=build/dev/pelmora
keep=""
mode=normal
run=each
# The autoplay gives a level at most 6 minutes of game time.
cutoff_frames=$((60 * 60 * 6))

usage() {
    sed -n '2,10s/^# \{0,1\}//p' "$0" >&2
    exit 2
}
number() { [[ "$1" =~ ^[0-9]+$ ]] || { echo "soak: $2 wants a whole number, not '$1'" >&2; exit 2; }; }

while [[ $# -gt 0 ]]; do
    [[ $# -ge 2 ]] || usage
    case "$1" in
        --levels) levels="$2"; [[ "$levels" == all ]] || number "$levels" --levels ;;
        --first) first="$2"; number "$first" --first ;;
        --seeds) seeds="$2"; for s in $seeds; do number "$s" --seeds; done ;;
        --jobs) jobs="$2"; number "$jobs" --jobs ;;
        --host) host="$2" ;;
        --keep) keep="$2" ;;
        --mode) mode="$2"; [[ "$mode" == normal || "$mode" == challenge ]] || usage ;;
        --run) run="$2"; [[ "$run" == each || "$run" == row ]] || usage ;;
        *) usage ;;
    esac
    shift 2
done
[[ -n "$seeds" ]] || usage

if [[ "$mode" == normal ]]; then
    list=assets/LevelOfGuanKaList.plist level_mode=1
else
    list=assets/ChallengeLevel/LevelOfChallengeGuanKa.plist level_mode=2
fi
total=$(grep -c '<key>HardLevel</key>' "$list" || true)
[[ "$total" -gt 0 ]] || { echo "soak: no levels in $list" >&2; exit 1; }
if [[ "$levels" == all ]]; then levels=$((total > first ? total - first : 0)); fi
[[ "$levels" -gt 0 ]] || { echo "soak: no levels to play from level index $first" >&2; exit 2; }

if [[ ! -x "$host" ]]; then
    echo "soak: building the dev preset for $host" >&2
    cmake --preset dev >/dev/null
    cmake --build --preset dev -j "$(nproc)" --target pelmora >/dev/null
fi

nseeds=$(wc -w <<<"$seeds")
[[ -n "$jobs" ]] || jobs=$((nseeds < $(nproc) ? nseeds : $(nproc)))
[[ "$jobs" -ge 1 ]] || jobs=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One level per `autoplay 1`, so that each level's line is out before the next one starts and
# a crash names its level; in a row, one `autoplay` for all of them.
script="$work/soak.pelmora"
if [[ "$run" == each ]]; then
    for ((i = first; i < first + levels; ++i)); do printf 'level %d %d\nautoplay 1\n' "$i" "$level_mode"; done >"$script"
else
    printf 'level %d %d\nautoplay %d\n' "$first" "$level_mode" "$levels" >"$script"
fi
echo quit >>"$script"

# The sanitizers as in the tests (the caches that live until exit are no leaks); every report
# stops the host, and the soak names the level it was playing.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

play_seed() {
    local seed=$1 dir="$work/seed-$1"
    mkdir -p "$dir"
    local start=$SECONDS status=0
    # A generous bound of real time: a host that hangs is a fault as well.
    timeout --signal=KILL $((60 + levels * 30)) "$host" --script "$script" --store "$dir/store.sqlite3" \
        --time 1800000000 --seed "$seed" >"$dir/out" 2>"$dir/err" || status=$?
    echo "$status $((SECONDS - start))" >"$dir/status"
}

pids=()
for seed in $seeds; do
    while [[ $(jobs -rp | wc -l) -ge "$jobs" ]]; do wait -n || true; done
    play_seed "$seed" &
    pids+=($!)
done
wait "${pids[@]}" || true

sanitizer='ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer|AddressSanitizer:DEADLYSIGNAL'
failed=0
all_played=0 all_won=0 all_lost=0 all_stalled=0 all_cut=0 all_unstarted=0 all_reports=0 all_coins=0 all_next=0 all_nowhere=0
for seed in $seeds; do
    dir="$work/seed-$seed"
    read -r status took <"$dir/status"
    # The autoplay's lines: {"level": N, "won": B, "end": E, "moves": M, "score": S, "stars": T, "frames": F}
    read -r played won cut < <(awk -v cut="$cutoff_frames" '
        /^\{"level": / {
            ++played
            if ($0 ~ /"won": true/) ++won
            else if (match($0, /"frames": [0-9]+/) && substr($0, RSTART + 10, RLENGTH - 10) + 0 >= cut) ++cutoff
        }
        END { print played + 0, won + 0, cutoff + 0 }' "$dir/out")
    stalled=$(grep -c 'autoplay: level [0-9]* stalled' "$dir/err" || true)
    unstarted=$(grep -c 'error: .*autoplay: no board is running' "$dir/err" || true)
    reports=$(grep -cE "$sanitizer" "$dir/err" || true)
    errors=$(grep -c '^error: ' "$dir/err" || true)
    coins=$(grep -cE "autoplay: level [0-9]*: .* coins stored after the (end board|run's reward)" "$dir/err" || true)
    next=$(grep -c "autoplay: the end board's Next could not be pressed" "$dir/err" || true)
    nowhere=$(grep -c "autoplay: level [0-9]*: the end board's Next led to no next level" "$dir/err" || true)
    lost=$((played - won - stalled - cut))
    ((lost >= 0)) || lost=0
    printf 'soak: seed %s: %d levels played, %d won, %d lost, %d stalled, %d cut off at 6 min, %d did not start, %d sanitizer reports, %d coin totals wrong, %d Next not pressed, %d Next led nowhere (%d s)\n' \
        "$seed" "$played" "$won" "$lost" "$stalled" "$cut" "$unstarted" "$reports" "$coins" "$next" "$nowhere" "$took"
    grep -E "autoplay: level [0-9]* stalled|coins stored after the (end board|run's reward)|Next could not be pressed|Next led to no next level" "$dir/err" |
        sed "s/^/soak: seed $seed: /" || true
    if ((reports > 0)); then
        echo "soak: seed $seed: sanitizer output (after level index $((first + played - 1))):"
        grep -E -A30 "$sanitizer" "$dir/err" | head -60 | sed 's/^/    /'
    fi
    if ((errors > unstarted)); then
        echo "soak: seed $seed: error lines:"
        grep '^error: ' "$dir/err" | grep -v 'autoplay: no board is running' | head -20 | sed 's/^/    /'
    fi
    if ((status > 1 || (status == 1 && errors == 0) || played + unstarted < levels)); then
        echo "soak: seed $seed: the host ended with status $status after $played of $levels levels"
        tail -5 "$dir/err" | sed 's/^/    /'
        failed=1
    fi
    if ((stalled > 0 || unstarted > 0 || reports > 0 || errors > 0 || coins > 0 || next > 0 || nowhere > 0)); then failed=1; fi
    all_played=$((all_played + played)) all_won=$((all_won + won)) all_lost=$((all_lost + lost))
    all_stalled=$((all_stalled + stalled)) all_cut=$((all_cut + cut))
    all_unstarted=$((all_unstarted + unstarted)) all_reports=$((all_reports + reports))
    all_coins=$((all_coins + coins)) all_next=$((all_next + next)) all_nowhere=$((all_nowhere + nowhere))
    if [[ -n "$keep" ]]; then
        mkdir -p "$keep"
        cp "$dir/out" "$keep/seed-$seed.out"
        cp "$dir/err" "$keep/seed-$seed.err"
    fi
done

printf 'soak: %d seeds x %s levels %d..%d (%s): %d played, %d won, %d lost, %d stalled, %d cut off, %d did not start, %d sanitizer reports, %d coin totals wrong, %d Next not pressed, %d Next led nowhere: %s\n' \
    "$nseeds" "$mode" "$((first + 1))" "$((first + levels))" "$([[ $run == row ]] && echo 'in a row' || echo 'each on its own')" \
    "$all_played" "$all_won" "$all_lost" "$all_stalled" "$all_cut" "$all_unstarted" "$all_reports" "$all_coins" "$all_next" "$all_nowhere" \
    "$([[ $failed -eq 0 ]] && echo clean || echo FAILED)"
exit "$failed"
