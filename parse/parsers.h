// Declarations of the built-in definition functions listed in parsers.def.
#ifndef QUIDEX_PARSE_PARSERS_H
#define QUIDEX_PARSE_PARSERS_H

#include "parse/parse.h"

#define PARSER(f) std::unique_ptr<parserDefinition> f();
#include "parse/parsers.def"
#undef PARSER

#endif
