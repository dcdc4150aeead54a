% Utility functions
implements ("util");

define util_trim (s)
{
   return strtrim (s);
}

private define Count_words (s)
{
   variable n = length (strtok (s));
   return n;
}

define forward_decl ();
public define Util_Version () { return "1.0"; }
