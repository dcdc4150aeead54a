/* Lines with the characters a search pattern must escape or keep. */
#define SEP '/'
#define HOME_DIR "/home/user"
static const char *root = "/";
int split_path(const char *path, char **parts);
char *join_path(const char *a, const char *b)
{
    return 0;
}
int price$ = 3;
int dollar_end = 4; /* ends in $
*/
static int back_slash = '\\';
struct point { int x, y; };
