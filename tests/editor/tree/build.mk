CFLAGS = -O2 -Wall
SOURCES := $(wildcard *.c)

all: app

app: $(SOURCES)
	$(CC) $(CFLAGS) -o $@ $^
