%{
#include <stdio.h>
int yylex(void);
void yyerror(const char *s);
%}

%token NUMBER
%left '+' '-'
%left '*' '/'

%%

input:    /* empty */
        | input line
        ;

line:     '\n'
        | expr '\n'   { printf("%d\n", $1); }
        ;

expr:     NUMBER
        | expr '+' expr  { $$ = $1 + $3; }
        | expr '-' expr  { $$ = $1 - $3; }
        | '(' expr ')'   { $$ = $2; }
        ;

%%

int main(void) { return yyparse(); }
