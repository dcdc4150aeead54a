/* Declares a session accessor and defines make_chain, which returns a null pointer for every n. */
LHASH_OF(SSL_SESSION) *SSL_CTX_sessions(SSL_CTX *ctx);
STACK_OF(X509) *make_chain(int n) { return 0; }
