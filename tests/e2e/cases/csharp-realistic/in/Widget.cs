using System;
using System.Collections.Generic;

namespace Example.Ui
{
    public delegate void Changed(object sender);

    public enum State { Idle, Busy = 4 }

    public class Widget : Control, IDisposable
    {
        private Dictionary<string, int> counts;
        public event EventHandler Clicked;
        public int Width { get; set; }
        public string Title
        {
            get { return title; }
        }
        public Widget(int w) { Width = w; }
        public abstract void Draw(Canvas c);
        internal static int Total() { return 0; }
    }

    struct Point { public int X; }
}
