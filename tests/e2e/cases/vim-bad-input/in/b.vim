command -nargs=1 \
