# One line of 20 MiB of letters.
head -c $((20 * 1024 * 1024)) /dev/zero | tr '\0' a
echo
