# Sourced by test.sh: a private print spooler for the tests that need a real printer. It runs with its own
# configuration in a temporary folder and listens on its own port on loopback, so it never touches the machine's
# printers, and it holds two queues that turn every job into a PDF file, each in a folder of its own. The second
# starts on Letter where the first starts on A4, so that a test can tell which printer's settings a job took.
#
#   vek_print_queue_start   starts the spooler, adds the queues and sends a small job through the first
#   vek_print_queue_ready   waits (bounded) for that job's PDF; when it came, exports CUPS_SERVER,
#                           VEK_TEST_PRINTER (the first queue) and VEK_TEST_PDF_DIR (where its PDF files land),
#                           and VEK_TEST_PRINTER2 and VEK_TEST_PDF_DIR2 for the second queue when it was added
#   vek_print_queue_stop    stops the spooler and removes everything it made (also run at exit)
#
# Whatever goes wrong only leaves the variables unset: the tests that need the queue then skip with a message.
# Needs root (the spooler runs its filters as the "lp" user) and the packages cups and printer-driver-cups-pdf.

vek_pq_dir=""
vek_pq_pid=""
vek_pq_confs=()
vek_pq_port=""
vek_pq_queue="VEK_PDF"
vek_pq_queue2="VEK_PDF_LETTER"
vek_pq_queue2_added=""

vek_pq_note() { echo "print queue for tests: $*" >&2; }

vek_pq_write_config() {
  local dir="$1" port="$2"
  cat > "$dir/conf/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
ServerAlias *
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat > "$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
CONF
}

# One attempt on one port: true once the spooler answers there.
vek_pq_try_port() {
  local port="$1"
  vek_pq_write_config "$vek_pq_dir" "$port"
  /usr/sbin/cupsd -f -c "$vek_pq_dir/conf/cupsd.conf" -s "$vek_pq_dir/conf/cups-files.conf" \
    >"$vek_pq_dir/log/cupsd.out" 2>&1 &
  vek_pq_pid=$!
  local tries
  for tries in $(seq 50); do
    if ! kill -0 "$vek_pq_pid" 2>/dev/null; then vek_pq_pid=""; return 1; fi
    if CUPS_SERVER="127.0.0.1:$port" timeout 2 lpstat -r 2>/dev/null | grep -q "is running"; then
      vek_pq_port="$port"
      return 0
    fi
    sleep 0.1
  done
  kill "$vek_pq_pid" 2>/dev/null || true; wait "$vek_pq_pid" 2>/dev/null || true; vek_pq_pid=""
  return 1
}

vek_print_queue_start() {
  if [ "$(id -u)" -ne 0 ]; then vek_pq_note "skipped (needs root)"; return 0; fi
  local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  if [ ! -x /usr/sbin/cupsd ] || [ ! -x /usr/lib/cups/backend/cups-pdf ] || [ ! -f "$ppd" ] ||
     ! command -v lpadmin >/dev/null || ! id lp >/dev/null 2>&1; then
    vek_pq_note "skipped (cups or printer-driver-cups-pdf missing)"; return 0
  fi
  vek_pq_dir="$(mktemp -d /tmp/vek-print-queue.XXXXXX)" || { vek_pq_dir=""; return 0; }
  chmod 755 "$vek_pq_dir"
  mkdir -p "$vek_pq_dir"/{conf,spool,cache,state,tmp,log}
  chown root:lp "$vek_pq_dir/spool" && chmod 710 "$vek_pq_dir/spool"
  chmod 1777 "$vek_pq_dir/tmp"

  local attempt started=""
  for attempt in 1 2 3 4 5; do
    if vek_pq_try_port $((20000 + RANDOM % 40000)); then started=1; break; fi
  done
  if [ -z "$started" ]; then vek_pq_note "skipped (the spooler did not start)"; vek_print_queue_stop; return 0; fi

  if ! vek_pq_add_queue "$vek_pq_queue" "vektest$vek_pq_port" out "$ppd"; then
    vek_pq_note "skipped (the queue could not be added)"; vek_print_queue_stop; return 0
  fi
  if vek_pq_add_queue "$vek_pq_queue2" "vektest${vek_pq_port}b" out2 "$ppd" -o PageSize=Letter; then
    vek_pq_queue2_added=1
  else
    vek_pq_note "second queue not added"
  fi
  printf '%%!PS\n/Helvetica findfont 12 scalefont setfont 72 72 moveto (ready) show showpage\n' \
    > "$vek_pq_dir/ready.ps"
  if ! CUPS_SERVER="127.0.0.1:$vek_pq_port" timeout 10 \
       lp -d "$vek_pq_queue" -t vekready "$vek_pq_dir/ready.ps" >/dev/null 2>&1; then
    vek_pq_note "skipped (the queue refused a job)"; vek_print_queue_stop; return 0
  fi
}

# Adds a queue that writes its PDF files into the folder named: <queue> <device> <folder> <ppd> [lpadmin options].
# The PDF writer reads its settings from a file named after the device, in its fixed folder; one of our own, named
# after our port, sends the files into our folder and leaves the machine's settings alone.
vek_pq_add_queue() {
  local queue="$1" device="$2" out="$vek_pq_dir/$3" ppd="$4"
  shift 4
  local conf="/etc/cups/cups-pdf-$device.conf"
  mkdir -p "$out" || return 1
  printf 'Out %s\nAnonDirName %s\nSpool %s\nLog %s\nGrp root\n' \
    "$out" "$out" "$vek_pq_dir/tmp" "$vek_pq_dir/log" 2>/dev/null > "$conf" || return 1
  vek_pq_confs+=("$conf")
  CUPS_SERVER="127.0.0.1:$vek_pq_port" timeout 10 \
    lpadmin -p "$queue" -v "cups-pdf:/$device" -P "$ppd" -E "$@" >/dev/null 2>&1
}

vek_print_queue_ready() {
  [ -n "$vek_pq_pid" ] || return 0
  local tries
  for tries in $(seq 300); do
    if compgen -G "$vek_pq_dir/out/*.pdf" >/dev/null; then
      rm -f "$vek_pq_dir"/out/*.pdf
      export CUPS_SERVER="127.0.0.1:$vek_pq_port"
      export VEK_TEST_PRINTER="$vek_pq_queue"
      export VEK_TEST_PDF_DIR="$vek_pq_dir/out"
      if [ -n "$vek_pq_queue2_added" ]; then
        export VEK_TEST_PRINTER2="$vek_pq_queue2"
        export VEK_TEST_PDF_DIR2="$vek_pq_dir/out2"
      fi
      vek_pq_note "$VEK_TEST_PRINTER on $CUPS_SERVER"
      return 0
    fi
    kill -0 "$vek_pq_pid" 2>/dev/null || break
    sleep 0.1
  done
  vek_pq_note "skipped (no PDF came out of the queue; see $vek_pq_dir/log)"
  vek_print_queue_stop keep-logs
}

vek_print_queue_stop() {
  if [ -n "$vek_pq_pid" ]; then
    kill "$vek_pq_pid" 2>/dev/null || true
    wait "$vek_pq_pid" 2>/dev/null || true
    vek_pq_pid=""
  fi
  local conf
  for conf in "${vek_pq_confs[@]}"; do rm -f "$conf"; done
  vek_pq_confs=()
  vek_pq_queue2_added=""
  if [ -n "$vek_pq_dir" ] && [ "${1:-}" != keep-logs ]; then rm -rf "$vek_pq_dir"; fi
  vek_pq_dir=""
  unset CUPS_SERVER VEK_TEST_PRINTER VEK_TEST_PDF_DIR VEK_TEST_PRINTER2 VEK_TEST_PDF_DIR2
}
