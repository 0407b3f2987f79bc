# Sourced by scripts/setup and scripts/test: the wall time and CPU seconds (user and system
# time of the stage's processes) of each stage, appended to the file $QUENVALINE_BUDGET names.
# Without it the stages are not recorded.

# CPU seconds of this shell's finished children: cutime and cstime of /proc/<pid>/stat (the
# fields after the command name, which ends at the last ')'), read for the shell itself ($$).
_budget_cpu() {
  local stat fields
  stat=$(</proc/$$/stat)
  read -ra fields <<<"${stat##*) }"
  awk -v u="${fields[13]}" -v s="${fields[14]}" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", (u + s) / hz }'
}

#   budget_begin <stage name>   ...   budget_end
budget_begin() {
  _budget_stage=$1
  _budget_wall=$(date +%s.%N)
  _budget_cpu_start=$(_budget_cpu)
}

budget_end() {
  [[ -n ${QUENVALINE_BUDGET:-} ]] || return 0
  local now cpu
  now=$(date +%s.%N)
  cpu=$(_budget_cpu)
  awk -v n="$_budget_stage" -v w0="$_budget_wall" -v w1="$now" -v c0="$_budget_cpu_start" -v c1="$cpu" \
    'BEGIN { printf "%s\t%.0f\t%.0f\n", n, w1 - w0, c1 - c0 }' >>"$QUENVALINE_BUDGET"
  _budget_stage=
}

# Records the stage a failure interrupted; for an EXIT trap.
budget_close() {
  [[ -n ${_budget_stage:-} ]] || return 0
  _budget_stage="$_budget_stage (stopped)"
  budget_end
}

# The stages recorded so far, then the slowest tests of a ctest JUnit file when given.
#   budget_report [junit file]
budget_report() {
  [[ -n ${QUENVALINE_BUDGET:-} && -s $QUENVALINE_BUDGET ]] || return 0
  echo "budget (seconds):"
  awk -F'\t' 'BEGIN { printf "  %-28s %8s %8s\n", "stage", "wall", "CPU" }
    { printf "  %-28s %8d %8d\n", $1, $2, $3; w += $2; c += $3 }
    END { printf "  %-28s %8d %8d\n", "all", w, c }' "$QUENVALINE_BUDGET"
  [[ -n ${1:-} && -s $1 ]] || return 0
  echo "the 10 slowest tests (seconds):"
  python3 - "$1" <<'PY'
import sys, xml.etree.ElementTree as ET
cases = [(float(c.get("time", 0)), c.get("name")) for c in ET.parse(sys.argv[1]).iter("testcase")]
for time, name in sorted(cases, reverse=True)[:10]:
    print(f"  {time:8.1f}  {name}")
PY
}
