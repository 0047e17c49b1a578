# Sourced by the test scripts: what GNU's tools would give, from POSIX sh and perl, which macOS
# and the BSDs ship too (GNU timeout and date +%N are not there).

helpers_perl=$(command -v perl) || { echo "skipped: perl is not installed" >&2; exit 77; }

# macOS before 13 has no realpath.
command -v realpath > /dev/null 2>&1 ||
    realpath() { "$helpers_perl" -MCwd=abs_path -e 'print abs_path(shift), "\n"' "$1"; }

# with_deadline SECONDS COMMAND...: runs COMMAND, ended by SIGALRM once SECONDS have passed; its
# status is then $deadline_passed.
with_deadline() {
    "$helpers_perl" -e 'alarm shift; exec { $ARGV[0] } @ARGV or die "$ARGV[0]: $!\n"' "$@"
}
deadline_passed=142

# now: the time, in seconds to the microsecond.
now() { "$helpers_perl" -MTime::HiRes=time -e 'printf "%.6f\n", time'; }

# shown FILE: FILE with every byte outside printable ASCII written as an escape and each line end
# marked with $, so that a difference of blanks or line ends can be seen.
shown() {
    "$helpers_perl" -pe 's/([^\x20-\x7e\n])/sprintf("\\x%02x", ord $1)/ge; s/\n/\$\n/' "$1"
}

# lines_of NAME FILE (bash): sets the array NAME to the lines of FILE, as bash 4's mapfile -t.
lines_of() {
    eval "$1=()"
    while IFS= read -r helpers_line || [ -n "$helpers_line" ]; do eval "$1+=(\"\$helpers_line\")"; done < "$2"
}
