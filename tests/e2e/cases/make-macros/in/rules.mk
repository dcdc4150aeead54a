RULES ?= yes
