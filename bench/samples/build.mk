# Build rules for a small C project, with every assignment flavour.
PREFIX      ?= /usr/local
CC          := cc
CFLAGS      ::= -O2 -Wall
LATE        :::= $(CFLAGS) -g
VERSION     != git describe --tags
override LDFLAGS += -lm
export PKG_CONFIG_PATH := $(PREFIX)/lib/pkgconfig
SRCS        = main.c util.c
OBJS        = $(SRCS:.c=.o)

define COMPILE_RULE =
$(1).o: $(1).c
	$$(CC) $$(CFLAGS) -c $$< -o $$@
endef

define HELP_TEXT
Targets: all, install, clean, check
endef

.PHONY: all install clean check

all: app

app: $(OBJS)
	$(CC) -o $@ $^ $(LDFLAGS)

%.o: %.c
	$(CC) $(CFLAGS) -c $< -o $@

install: app
	install -m 755 app $(DESTDIR)$(PREFIX)/bin/app

clean distclean:
	rm -f app $(OBJS)

check:: app
	./app --self-test

debug: CFLAGS += -g -O0
debug: app
