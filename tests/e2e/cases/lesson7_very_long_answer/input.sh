# A closing prompt answered with a line of 20 MiB, then main().
printf '7\n\n'
head -c $((20 * 1024 * 1024)) /dev/zero | tr '\0' m
printf '\nmain()\n'
