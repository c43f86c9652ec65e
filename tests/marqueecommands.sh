#!/usr/bin/env bash
# "vellix marquee" against a simulated marquee on a free loopback port.
set -euo pipefail
vellix=$1 sim=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
"$sim" --listen 127.0.0.1:0 --state "$work/marquee.state" > "$work/sim.out" &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  grep -q "listening on" "$work/sim.out" && break
  sleep 0.1
done
port=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$work/sim.out")
[ -n "$port" ] || { echo "the simulator did not start"; exit 1; }
connection="tcp:127.0.0.1:$port"

info=$("$vellix" marquee info --connection "$connection")
for line in "Product Type	Vellix Ondrel Marquee (209)" "Exec Software	C.3" "Boot Software	B.1" \
            "User Memory	2097152" "Free Memory	2097152"; do
  grep -qxF "$line" <<< "$info" || { echo "marquee info lacks: $line"; echo "$info"; exit 1; }
done

clock=$("$vellix" marquee clock --set now --connection "$connection")
grep -qE "^Time \(Hr: Min: Sec\)	[0-9]{2}:[0-9]{2}:[0-9]{2}$" <<< "$clock" || { echo "$clock"; exit 1; }
for operation in reboot ram-to-flash flash-to-ram clear; do
  [ "$("$vellix" marquee "$operation" --connection "$connection")" = done ] || { echo "$operation failed"; exit 1; }
done

# Another marquee's address: nobody answers, the command fails with the time-out error.
if "$vellix" marquee info --connection "$connection" --group 2 --unit 5 > "$work/other.out" 2>&1; then
  echo "a marquee answered for another address"; exit 1
fi
grep -q "Error C28" "$work/other.out" || { cat "$work/other.out"; exit 1; }

# An address or port out of range is refused with the reason, before anything is sent.
refused() {  # refused EXPECTED-TEXT ARGS...: the command exits 2 and says why
  local expected="$1" status=0
  shift
  "$vellix" marquee info "$@" > "$work/refused.out" 2>&1 || status=$?
  [ "$status" -eq 2 ] || { echo "$* exited $status"; cat "$work/refused.out"; exit 1; }
  grep -qF "$expected" "$work/refused.out" || { echo "$* did not say: $expected"; cat "$work/refused.out"; exit 1; }
}
refused "Group Number must be between 1 and 15." --connection "$connection" --group 16 --unit 1
refused "Group Number must be between 1 and 15." --connection "$connection" --group 0 --unit 1
refused "Port Number must be between 1 and 65535." --connection tcp:127.0.0.1:65536
refused "Port Number must be between 1 and 65535." --connection tcp:127.0.0.1:0
echo ok
