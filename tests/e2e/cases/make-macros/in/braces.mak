B = 2
all: ${x