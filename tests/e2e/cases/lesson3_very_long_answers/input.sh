# Two answers of 20 MiB each; input then ends.
printf '3\n\n'
head -c $((20 * 1024 * 1024)) /dev/zero | tr '\0' x
printf '\n'
head -c $((20 * 1024 * 1024)) /dev/zero | tr '\0' y
printf '\n'
