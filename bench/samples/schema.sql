-- Order service schema for PostgreSQL, with every CREATE form it uses.
CREATE EXTENSION IF NOT EXISTS "uuid-ossp";
CREATE SCHEMA IF NOT EXISTS shop;

CREATE TYPE order_status AS ENUM ('new', 'paid', 'shipped');
CREATE TYPE money_range AS RANGE (subtype = numeric);
CREATE TYPE address AS (
    street text,
    city   text
);
CREATE DOMAIN positive_amount AS numeric CHECK (VALUE > 0);
CREATE SEQUENCE IF NOT EXISTS order_numbers START 1000;

CREATE TABLE IF NOT EXISTS customers (
    id       uuid PRIMARY KEY DEFAULT uuid_generate_v4(),
    email    text UNIQUE NOT NULL,
    shipping address
);

CREATE TABLE orders (
    id         bigint PRIMARY KEY,
    customer   uuid REFERENCES customers (id),
    status     order_status NOT NULL DEFAULT 'new',
    total      positive_amount
) PARTITION BY RANGE (id);

CREATE TABLE orders_2026 PARTITION OF orders FOR VALUES FROM (0) TO (1000000);
CREATE UNLOGGED TABLE IF NOT EXISTS cart_cache (session text, payload jsonb);
CREATE TABLE order_archive AS SELECT * FROM orders WHERE false;

CREATE INDEX IF NOT EXISTS orders_by_customer ON orders (customer);
CREATE UNIQUE INDEX CONCURRENTLY customers_email ON customers (lower(email));

CREATE OR REPLACE VIEW open_orders AS
    SELECT * FROM orders WHERE status <> 'shipped';
CREATE MATERIALIZED VIEW IF NOT EXISTS daily_totals AS
    SELECT date_trunc('day', now()) AS day, sum(total) FROM orders;

CREATE OR REPLACE FUNCTION next_order_number() RETURNS bigint
LANGUAGE sql AS $$ SELECT nextval('order_numbers') $$;

CREATE OR REPLACE FUNCTION touch_order() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    NEW.status := coalesce(NEW.status, 'new');
    RETURN NEW;
END
$$;

CREATE OR REPLACE PROCEDURE close_day(day date)
LANGUAGE plpgsql AS $$
BEGIN
    REFRESH MATERIALIZED VIEW daily_totals;
END
$$;

CREATE OR REPLACE TRIGGER orders_touch BEFORE INSERT OR UPDATE ON orders
    FOR EACH ROW EXECUTE FUNCTION touch_order();

CREATE AGGREGATE sum_positive (positive_amount) (sfunc = numeric_add, stype = numeric);
