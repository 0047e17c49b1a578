# Copies the script FROM to TO without its closing sourceMappingURL comment, whose map the site
# does not ship.
file(READ ${FROM} script)
string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*\n?$" "\n" script "${script}")
file(WRITE ${TO} "${script}")
