crlf_func() { :; }
lf_func() { :; }
