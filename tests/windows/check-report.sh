# Sourced by the Windows stage's scripts: each check collects its problems (`problem`), then `report NAME`
# counts it passed or failed and prints it; the script ends with "N passed, M failed".
passed=0
failed=0
problem() {
  echo "    $*"
  ok=false
}
report() {
  if $ok; then
    passed=$((passed + 1))
    echo "ok      $1"
  else
    failed=$((failed + 1))
    echo "FAILED  $1"
  fi
}
