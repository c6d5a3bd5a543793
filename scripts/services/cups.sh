#!/usr/bin/env bash
# Starts the CUPS scheduler (there is no systemd here) and makes sure a queue
# backed by cups-pdf exists, so the print tests have a real printer to talk to.
# Quick and harmless when everything is in place already. The machine's default
# printer is left as it is: the tests are told the queue's name in
# PICTORN_PDF_QUEUE and PRINTER (scripts/test.sh).
set -euo pipefail

queue=${PICTORN_PDF_QUEUE:-PDF}

if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
  echo "cups.sh: CUPS is not installed (scripts/packages/test.txt)" >&2
  exit 1
fi

scheduler_up() { lpstat -r 2>/dev/null | grep -q 'scheduler is running'; }

if ! scheduler_up; then
  mkdir -p /run/cups /var/spool/cups /var/cache/cups /var/log/cups
  cupsd
  for _ in $(seq 1 100); do
    scheduler_up && break
    sleep 0.1
  done
  if ! scheduler_up; then
    echo "cups.sh: cupsd did not start (see /var/log/cups/error_log)" >&2
    exit 1
  fi
fi

if ! lpstat -p "$queue" >/dev/null 2>&1; then
  ppd=""
  for candidate in /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
                   /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd \
                   /usr/share/ppd/cups-pdf/CUPS-PDF.ppd; do
    [ -f "$candidate" ] && { ppd=$candidate; break; }
  done
  if [ -z "$ppd" ]; then
    echo "cups.sh: no cups-pdf PPD found (printer-driver-cups-pdf)" >&2
    exit 1
  fi
  lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" -o printer-error-policy=abort-job
fi
cupsenable "$queue" 2>/dev/null || true
cupsaccept "$queue" 2>/dev/null || true
