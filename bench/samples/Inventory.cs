// Inventory service for a small warehouse application.
using System;
using System.Collections.Generic;

namespace Warehouse.Stock
{
    public enum Unit { Piece, Box, Pallet }

    public interface IStore
    {
        int Count(string sku);
        void Put(string sku, int amount);
    }

    public struct Lot
    {
        public string Sku;
        public int Amount;
        public Lot(string sku, int amount) { Sku = sku; Amount = amount; }
    }

    public delegate void StockChanged(string sku, int amount);

    public class Inventory : IStore
    {
        private readonly Dictionary<string, int> levels = new Dictionary<string, int>();
        public const int MaxLevel = 100000;
        public event StockChanged Changed;

        public int Capacity { get; set; }

        public Inventory(int capacity)
        {
            Capacity = capacity;
        }

        public int Count(string sku)
        {
            int n;
            return levels.TryGetValue(sku, out n) ? n : 0;
        }

        public void Put(string sku, int amount)
        {
            int now = Count(sku) + amount;
            if (now > MaxLevel)
                throw new InvalidOperationException("level too high");
            levels[sku] = now;
            if (Changed != null) Changed(sku, now);
        }

        protected virtual void Audit(List<Lot> lots)
        {
            foreach (Lot lot in lots)
                Console.WriteLine("{0}: {1}", lot.Sku, lot.Amount);
        }
    }
}
