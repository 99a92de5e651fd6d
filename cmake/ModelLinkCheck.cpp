// Linked with the whole of kwb_model and what it links, nothing of kwb: the
// link fails when a model calls into the views, dialogs or controllers.
int main()
{
    return 0;
}
