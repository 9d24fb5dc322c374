// The floor of a start-up: a process that starts and exits.
int main() {
    return 0;
}
