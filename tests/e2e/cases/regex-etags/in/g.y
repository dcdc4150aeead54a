%token NUMBER
%%
stmt: expr ;
expr: NUMBER ;
